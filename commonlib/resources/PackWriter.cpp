/*
 * Builds a pack image in memory and writes it out in one go. Entries are collected in call order,
 * already deflated for a 'Z' pack; image then lays out header, tables, names and data, and
 * scrambles what the table kind and version ask for. It changes no member, so it can be called
 * again after more entries are added. Lengths and offsets pass through checked32, which throws
 * instead of cutting a value down to 32 bits.
 */
#include "commonlib/resources/PackWriter.h"

#include "commonlib/resources/PackFormat.h"

#include <fstream>
#include <limits>
#include <stdexcept>
#include <zlib.h>

namespace QZCommonLib {

namespace pf = packformat;

namespace {

uint32_t checked32(size_t value) {
    if (value > std::numeric_limits<uint32_t>::max())
        throw std::length_error("pack too large for the format's 32-bit offsets");
    return static_cast<uint32_t>(value);
}

std::string deflate(std::string_view bytes) {
    // compressBound gives the largest size the output can reach, so the buffer has room for it;
    // compress2 then sets length to the bytes really used.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                                 reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                                 Z_BEST_COMPRESSION);
    if (result != Z_OK) throw std::runtime_error("zlib compress2 failed");
    out.resize(length);
    return out;
}

void putWords(std::string& out, const std::vector<uint32_t>& words) {
    const size_t at = out.size();
    out.resize(at + 4 * words.size());
    auto* p = reinterpret_cast<uint8_t*>(out.data() + at);
    for (size_t i = 0; i < words.size(); ++i) pf::writeLE32(p + 4 * i, words[i]);
}

}  // namespace

PackWriter::PackWriter(char tables, char entries, int32_t number)
    : tableKind_(tables),
      entryKind_(entries),
      number_(number),
      major_(pf::currentMajor),
      minor_(pf::currentMinor),
      tableSeed_(0x2545F491u ^ (static_cast<uint32_t>(number) * 0x9E3779B1u)) {
    if (tables != pf::plainTables && tables != pf::scrambledTables)
        throw std::invalid_argument("pack tables must be 'P' or 'C'");
    if (entries != pf::storedEntries && entries != pf::deflatedEntries)
        throw std::invalid_argument("pack entries must be 'K' or 'Z'");
}

void PackWriter::setVersion(int8_t major, int8_t minor) {
    major_ = major;
    minor_ = minor;
}

void PackWriter::setTableSeed(uint32_t seed) {
    tableSeed_ = seed;
}

void PackWriter::add(std::string_view name, std::string_view bytes) {
    // The size recorded is that of the bytes as given, before deflating, because the accessor
    // stops at the delivered length.
    Entry entry{std::string(name), {}, checked32(bytes.size())};
    entry.stored = entryKind_ == pf::deflatedEntries ? deflate(bytes) : std::string(bytes);
    entries_.push_back(std::move(entry));
}

std::string PackWriter::image() const {
    const size_t n = entries_.size();
    std::vector<uint32_t> nameOffsets, dataOffsets, sizes;
    std::string blob;
    size_t dataLength = 0;
    // For entries "a" with 3 stored bytes and "bc" with 5, the name offsets are 0 and 2, the data
    // offsets 0 and 3, and the names take 5 bytes, so base is 24 + 24 + 5 = 53.
    for (const Entry& entry : entries_) {
        nameOffsets.push_back(checked32(blob.size()));
        blob.append(entry.name);
        blob.push_back('\0');
        dataOffsets.push_back(checked32(dataLength));
        sizes.push_back(entry.size);
        dataLength += entry.stored.size();
    }
    const uint32_t base = checked32(pf::headerSize + 12 * n + blob.size());
    // Called only for its throw: the end of the data must fit 32 bits as well as its start.
    checked32(base + dataLength);

    std::vector<uint32_t> tables;
    tables.reserve(3 * n);
    tables.insert(tables.end(), nameOffsets.begin(), nameOffsets.end());
    tables.insert(tables.end(), dataOffsets.begin(), dataOffsets.end());
    tables.insert(tables.end(), sizes.begin(), sizes.end());
    if (tableKind_ == pf::scrambledTables) {
        // One generator runs over the words and on into the names, so the order of these two calls
        // is part of the format. Two entries make 6 words and use 12 draws; the first name byte
        // takes the thirteenth.
        BasicRandom random(tableSeed_);
        pf::xorWordsWithRandom(tables.data(), tables.size(), random);
        pf::xorBytesWithRandom(reinterpret_cast<uint8_t*>(blob.data()), blob.size(), random);
    }

    uint8_t header[pf::headerSize] = {};
    header[pf::magic1Offset] = static_cast<uint8_t>(tableKind_);
    header[pf::magic2Offset] = static_cast<uint8_t>(entryKind_);
    header[pf::majorOffset] = static_cast<uint8_t>(major_);
    header[pf::minorOffset] = static_cast<uint8_t>(minor_);
    pf::writeLE32(header + pf::baseOffset, base);
    pf::writeLE32(header + pf::tableSeedOffset, tableSeed_);
    pf::writeLE32(header + pf::numberOffset, static_cast<uint32_t>(number_));
    pf::writeLE32(header + pf::countOffset, checked32(n));
    // Must come after the fields are set, since it scrambles them in place.
    pf::xorHeader(header);

    std::string out(reinterpret_cast<const char*>(header), pf::headerSize);
    out.reserve(base + dataLength);
    putWords(out, tables);
    out.append(blob);
    for (const Entry& entry : entries_) out.append(entry.stored);
    return out;
}

void PackWriter::write(const std::filesystem::path& path) const {
    const std::string bytes = image();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so that a failure at that point is still seen by the test below.
    out.close();
    if (!out) throw std::runtime_error("cannot write pack file " + path.string());
}

}  // namespace QZCommonLib
