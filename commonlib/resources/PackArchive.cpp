/*
 * Opens a pack file, reads and unscrambles its header, tables and names, and then answers queries
 * from memory alone. The constructor reads in file order: header, name offsets, data offsets,
 * sizes, names. checkTablesFit() runs before a count from the file is used for an allocation,
 * checkEntriesFit() after unscrambling and before the index is built, so the queries can use the
 * offsets without testing them again. find() returns where an entry lies and listWild() collects
 * matching names; neither reads entry data.
 */
#include "commonlib/resources/PackArchive.h"

#include "commonlib/resources/PackFormat.h"

#include <cp932.h>
#include <nativepath.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace QZCommonLib {

namespace pf = packformat;

namespace {

// The format's own text (UTF-8 here) after the pack's path.
[[noreturn]] void fail(const std::string& path, const char* utf8) {
    throw std::runtime_error(path + ": " + platform::utf8ToCp932(utf8));
}

// Folds byte by byte, so a cp932 second byte that equals a backslash or a small letter changes
// too, but in both compared names alike.
char foldPackNameByte(char c) {
    if (c == '\\') return '/';
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}

bool startsWithNoCase(const std::string& text, const std::string& start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        // tolower needs a value of 0 to 255; a signed char of 0x80 or above would be negative.
        // Slashes are not folded here, unlike in comparePackNames().
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(start[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

bool endsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && startsWithNoCase(text.substr(text.size() - end.size()), end);
}

// Reads count bytes at the stream's position; what the file lacks stays zero.
void readZeroFilled(std::ifstream& in, char* out, size_t count) {
    in.read(out, static_cast<std::streamsize>(count));
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    std::fill(out + got, out + count, '\0');
    in.clear();
}

std::vector<uint32_t> words(const char* bytes, size_t count) {
    std::vector<uint32_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = pf::readLE32(reinterpret_cast<const uint8_t*>(bytes) + 4 * i);
    return out;
}

}  // namespace

// Compares folded bytes as signed values: "a\b" equals "A/B", and a byte such as 0x83 counts as
// -125 and sorts before every ASCII one. When both bytes are equal and zero, both names end
// together, so neither is read past its end.
int comparePackNames(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const auto x = static_cast<signed char>(foldPackNameByte(*a));
        const auto y = static_cast<signed char>(foldPackNameByte(*b));
        if (x != y) return x < y ? -1 : 1;
        if (*a == '\0') return 0;
    }
}

// ---------------------------------------------------------------- reading

PackArchive::PackArchive(const std::string& path) : path_(path) {
    const std::optional<std::string> native = platform::nativePath(path);
    std::ifstream in;
    if (native) in.open(*native, std::ios::binary);
    if (!in.is_open()) fail(path, "パッケージファイルが読めません");
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    if (fileSize < pf::headerSize) corrupt("the file is shorter than the 24-byte header");

    uint8_t header[pf::headerSize];
    in.read(reinterpret_cast<char*>(header), pf::headerSize);
    // Works in place and has to come before the first field is taken from the header.
    pf::xorHeader(header);
    magic1_ = static_cast<char>(header[pf::magic1Offset]);
    magic2_ = static_cast<char>(header[pf::magic2Offset]);
    major_ = static_cast<int8_t>(header[pf::majorOffset]);
    minor_ = static_cast<int8_t>(header[pf::minorOffset]);
    base_ = pf::readLE32(header + pf::baseOffset);
    tableSeed_ = pf::readLE32(header + pf::tableSeedOffset);
    number_ = static_cast<int32_t>(pf::readLE32(header + pf::numberOffset));
    count_ = pf::readLE32(header + pf::countOffset);

    // A higher major is newer whatever its minor; a higher minor counts only at the same major. An
    // unknown magic1 gets the same message.
    const bool newer = major_ > pf::currentMajor || (major_ == pf::currentMajor && minor_ > pf::currentMinor);
    if ((magic1_ != pf::plainTables && magic1_ != pf::scrambledTables) || newer)
        fail(path, "パッケージフォーマットが新しくなっています");
    if (magic2_ != pf::storedEntries && magic2_ != pf::deflatedEntries) fail(path, "知らないパッケージフォーマット");
    // count_ and base_ come from the file; unchecked they could ask for a huge allocation or make
    // the subtraction for blob_ wrap.
    checkTablesFit(fileSize);

    // The tables lie inside the file (checked); the blob read may run short by
    // up to 4n bytes at the end of the file, which stay zero.
    std::vector<char> tables(12 * static_cast<size_t>(count_));
    in.read(tables.data(), static_cast<std::streamsize>(tables.size()));
    nameOffsets_ = words(tables.data(), count_);
    dataOffsets_ = words(tables.data() + 4 * static_cast<size_t>(count_), count_);
    sizes_ = words(tables.data() + 8 * static_cast<size_t>(count_), count_);
    // With 10 entries and base_ = 400 the names take 400 - 24 - 120 = 256 bytes and the blob 400 -
    // 24 - 80 = 296, so it runs 40 bytes into the entry data.
    blob_.resize(base_ - pf::headerSize - 8 * static_cast<size_t>(count_));
    readZeroFilled(in, blob_.data(), blob_.size());

    if (magic1_ == pf::scrambledTables) {
        BasicRandom random(tableSeed_);
        pf::xorWordsWithRandom(nameOffsets_.data(), count_, random);
        pf::xorWordsWithRandom(dataOffsets_.data(), count_, random);
        pf::xorWordsWithRandom(sizes_.data(), count_, random);
        pf::xorBytesWithRandom(reinterpret_cast<uint8_t*>(blob_.data()), blob_.size(), random);
    }
    checkEntriesFit(fileSize);

    // An equal name met later stays unreachable: the first one keeps its place.
    for (uint32_t i = 0; i < count_; ++i) index_.emplace(blob_.data() + nameOffsets_[i], i);
}

PackArchive::~PackArchive() = default;

void PackArchive::checkTablesFit(uint64_t fileSize) const {
    // 64-bit, as 12 times a 32-bit count can overflow 32 bits. 1000 entries need 24 + 12000 =
    // 12024 bytes.
    const uint64_t tablesEnd = pf::headerSize + 12 * static_cast<uint64_t>(count_);
    if (tablesEnd > fileSize) corrupt("its tables of " + std::to_string(count_) + " entries run past the end of the file");
    if (base_ < tablesEnd) corrupt("its entry data begins inside its tables");
    if (base_ > fileSize) corrupt("its entry data begins past the end of the file");
}

void PackArchive::checkEntriesFit(uint64_t fileSize) const {
    // The names proper end at base; the 4n bytes read behind them hold no name.
    const size_t namesLength = base_ - pf::headerSize - 12 * static_cast<size_t>(count_);
    for (uint32_t i = 0; i < count_; ++i) {
        const uint32_t name = nameOffsets_[i];
        // The range test comes first, so namesLength - name cannot wrap. A zero byte found inside
        // the names means the entry's name can be used as a C string.
        if (name >= namesLength || std::memchr(blob_.data() + name, '\0', namesLength - name) == nullptr)
            corrupt("the name of entry " + std::to_string(i) + " lies outside the names");
        const uint64_t start = static_cast<uint64_t>(base_) + dataOffsets_[i];
        // Stored entries are checked to their end; for deflated ones just the start has to lie
        // within the file.
        const uint64_t end = magic2_ == pf::storedEntries ? start + sizes_[i] : start;
        if (end > fileSize) corrupt("the data of entry " + std::to_string(i) + " lies outside the file");
    }
}

void PackArchive::corrupt(const std::string& why) const {
    throw corrupt_pack_exception(path_ + ": " + why);
}

// ---------------------------------------------------------------- queries

PackEntryLocation PackArchive::find(const std::string& name) const {
    const auto it = index_.find(name.c_str());
    if (it == index_.end()) return {};
    const uint32_t i = it->second;
    // The path points into path_, so a location is good only while this archive lives.
    return {path_.c_str(), sizes_[i], base_ + dataOffsets_[i], static_cast<uint8_t>(magic2_ == pf::deflatedEntries),
            0};
}

int PackArchive::listWild(const std::string& pattern, std::set<std::string>& names) const {
    if (pattern.find('?') != std::string::npos) throw std::runtime_error("no ? matching suppport");
    const size_t star = pattern.find('*');
    if (star == std::string::npos) throw std::runtime_error("wild mismatch");
    if (pattern.find('*', star + 1) != std::string::npos) throw std::runtime_error("no multiple * support");
    const std::string prefix = pattern.substr(0, star);
    const std::string suffix = pattern.substr(star + 1);
    int count = 0;
    for (const auto& [name, index] : index_) {
        const std::string text(name);
        if (startsWithNoCase(text, prefix) && endsWithNoCase(text, suffix)) {
            names.insert(text);
            // Counts the matches in this pack, even when the caller's set already holds the name.
            ++count;
        }
    }
    return count;
}

std::optional<int> packNumberOfName(const std::string& path) {
    if (path.size() <= 8) return std::nullopt;
    // "pack0012.dat" gives "0012" and so 12; "0012.dat" has just 8 characters and gives nothing.
    // Four digits cannot overflow stoi.
    const std::string digits = path.substr(path.size() - 8, 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return std::stoi(digits);
}

// A path without a number compares unequal to every number_.
bool PackArchive::numberMatchesName() const { return packNumberOfName(path_) == number_; }

uint32_t PackArchive::versionWord() const {
    return pf::versionWord(major_, minor_);
}

}  // namespace QZCommonLib
