/*
 * Reads little-endian values, raw bytes and strings from a stream while counting down a budget of
 * bytes. The typed readers all go through bytes, which checks the budget before reading and lowers
 * it only after the full count arrived. Any shortfall ends in fail.
 */
#include "commonlib/ModelReader.h"

#include <cstring>
#include <limits>

namespace QZCommonLib {

ModelReader::ModelReader(std::istream& in, uint64_t size, const char* failure)
    : in_(in), remaining_(size), failure_(failure) {}

void ModelReader::fail() const {
    // Throws the stored failure value itself, which a handler for std::exception does not catch.
    throw failure_;
}

void ModelReader::requireRecords(uint64_t count, uint64_t recordBytes) const {
    // Dividing avoids the overflow that count * recordBytes could have. With 100 bytes left and
    // 36-byte records, 2 pass and 3 fail.
    if (recordBytes != 0 && count > remaining_ / recordBytes) fail();
}

void ModelReader::bytes(void* out, size_t count) {
    if (count > remaining_) fail();
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    if (static_cast<size_t>(in_.gcount()) != count) fail();
    remaining_ -= count;
}

void ModelReader::skip(uint64_t count) {
    if (count > remaining_) fail();
    in_.ignore(static_cast<std::streamsize>(count));
    if (static_cast<uint64_t>(in_.gcount()) != count) fail();
    remaining_ -= count;
}

uint8_t ModelReader::u8() {
    uint8_t b;
    bytes(&b, 1);
    return b;
}

uint32_t ModelReader::u32() {
    uint8_t b[4];
    bytes(b, 4);
    // Assembled byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 513.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

float ModelReader::f32() {
    static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
    const uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ModelReader::cString(std::string* out) {
    out->clear();
    while (remaining_ > 0) {
        const uint8_t c = u8();
        if (c == 0) return true;
        out->push_back(static_cast<char>(c));
    }
    // The budget ran out before a terminator; out keeps the characters read so far.
    return false;
}

}  // namespace QZCommonLib
