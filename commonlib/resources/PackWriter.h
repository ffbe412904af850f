// Writes pack archives in the format PackArchive reads (see PackFormat.h):
// the resource generator packs the sample data set with it, and tests build
// their fixtures with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace QZCommonLib {

class PackWriter {
public:
    // tables: 'P' plain or 'C' scrambled; entries: 'K' stored or 'Z' deflated.
    // Throws std::invalid_argument for any other kind.
    PackWriter(char tables, char entries, int32_t number);

    // Version 0.4 unless set; below 0.4 the header is not scrambled.
    void setVersion(int8_t major, int8_t minor);
    // The keystream seed of scrambled tables; derived from the number unless set.
    void setTableSeed(uint32_t seed);

    // Appends an entry. The name is cp932 as the program asks for it
    // ("Resource\Scripts\x.csv"); names are stored as given, in order.
    void add(std::string_view name, std::string_view bytes);
    size_t entryCount() const { return entries_.size(); }

    // The whole pack file. Throws std::length_error when it would not fit the
    // format's 32-bit offsets.
    std::string image() const;
    // Writes image() to a path on disk; throws std::runtime_error when that fails.
    void write(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string name;
        std::string stored;  // as it lies in the pack (deflated in 'Z')
        uint32_t size;       // as delivered
    };

    char tableKind_;
    char entryKind_;
    int32_t number_;
    int8_t major_;
    int8_t minor_;
    uint32_t tableSeed_;
    std::vector<Entry> entries_;
};

}  // namespace QZCommonLib
