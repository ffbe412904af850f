// One pack archive: its header, tables and name index, read once at mount.
// The entry data stays in the file; accessors reopen it to read an entry.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace QZCommonLib {

// The order of the name index and of every lookup: '\' and '/' are the same,
// ASCII letters compare without case, other bytes as signed 8-bit values;
// the terminating zero takes part, so a name equals only a name of its length.
// Negative, zero or positive, as strcmp.
int comparePackNames(const char* a, const char* b);

// The number that the four digits in front of ".pak" at the end of a pack's
// path give; none when those four characters are not all digits.
std::optional<int> packNumberOfName(const std::string& path);

// Where an entry lies. All zero when the name is in no pack.
struct PackEntryLocation {
    const char* path = nullptr;  // the pack's path text, valid while it is mounted
    uint32_t size = 0;           // as delivered (inflated length in a 'Z' pack)
    uint32_t offset = 0;         // absolute offset of the entry's data in the pack file
    uint8_t compressed = 0;      // the entry is a zlib stream
    uint8_t spare = 0;
};

// A pack whose tables, names or entry offsets do not fit its file (a file cut
// short or empty among them); the text is the path and what is wrong. Nothing
// is read outside the file.
class corrupt_pack_exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PackArchive {
public:
    // Reads the pack at path (a program name, as the directory listing gives
    // it: directory, '\', file name). Throws std::runtime_error with the path,
    // ": " and the program's text when the file cannot be read, its first
    // magic byte or version is unknown or its second magic byte is unknown,
    // and corrupt_pack_exception when its tables do not fit the file.
    explicit PackArchive(const std::string& path);
    ~PackArchive();
    PackArchive(const PackArchive&) = delete;
    PackArchive& operator=(const PackArchive&) = delete;

    // One ordered-map search.
    PackEntryLocation find(const std::string& name) const;
    // Adds every name that begins and ends with the text around the pattern's
    // one '*' (ASCII case-insensitive) to names; returns how many matched.
    // Throws std::runtime_error for a pattern with '?', with no '*' or two.
    int listWild(const std::string& pattern, std::set<std::string>& names) const;
    // True when the four digits before ".pak" in the path are the header's number.
    bool numberMatchesName() const;

    const std::string& path() const { return path_; }
    int32_t number() const { return number_; }
    uint32_t versionWord() const;

private:
    struct NameLess {
        bool operator()(const char* a, const char* b) const { return comparePackNames(a, b) < 0; }
    };

    void checkTablesFit(uint64_t fileSize) const;
    void checkEntriesFit(uint64_t fileSize) const;
    [[noreturn]] void corrupt(const std::string& why) const;

    std::string path_;
    char magic1_ = 0;
    char magic2_ = 0;
    int8_t major_ = 0;
    int8_t minor_ = 0;
    uint32_t base_ = 0;
    uint32_t tableSeed_ = 0;
    int32_t number_ = 0;
    uint32_t count_ = 0;
    std::vector<uint32_t> nameOffsets_;
    std::vector<uint32_t> dataOffsets_;
    std::vector<uint32_t> sizes_;
    // base - 24 - 8n bytes from behind the tables: the names and the 4n bytes
    // after them (the format's reader always took that much).
    std::vector<char> blob_;
    // Keys point into blob_.
    std::map<const char*, uint32_t, NameLess> index_;
};

}  // namespace QZCommonLib
