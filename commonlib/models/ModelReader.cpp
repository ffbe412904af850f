/*
 * Loads the stream into memory once and then parses it with a cursor, position_, that only moves
 * forward. Each read compares its size with remaining() before it touches the bytes, which keeps
 * position_ at or below the buffer's size and so keeps that subtraction from wrapping. Failures go
 * through fail(), which throws the stored pointer itself, so the text must outlive the reader and
 * is caught as a const char*.
 */
#include "commonlib/models/ModelReader.h"

#include "commonlib/base/LittleEndian.h"

#include <cstring>
#include <algorithm>
#include <bit>
#include <limits>

namespace QZCommonLib {

ModelReader::ModelReader(std::istream& in, uint64_t size, const char* failure) : failure_(failure) {
    // Read in blocks so that a size the stream does not hold costs no more
    // memory than the stream's own bytes.
    constexpr size_t kBlock = 1 << 20;
    while (bytes_.size() < size && in) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, size - bytes_.size()));
        const size_t have = bytes_.size();
        bytes_.resize(have + want);
        in.read(reinterpret_cast<char*>(bytes_.data() + have), static_cast<std::streamsize>(want));
        // Trims the block to what arrived; a short read also ends the loop, as it sets the
        // stream's fail state.
        bytes_.resize(have + static_cast<size_t>(in.gcount()));
    }
}

void ModelReader::fail() const {
    throw failure_;
}

void ModelReader::requireRecords(uint64_t count, uint64_t recordBytes) const {
    // Divides rather than multiplies, so a huge count cannot overflow: with 100 bytes left and
    // records of 36, 100 / 36 = 2, so a count of 3 fails.
    if (recordBytes != 0 && count > remaining() / recordBytes) fail();
}

void ModelReader::bytes(void* out, size_t count) {
    if (count > remaining()) fail();
    if (count == 0) return;
    std::memcpy(out, bytes_.data() + position_, count);
    position_ += count;
}

void ModelReader::skip(uint64_t count) {
    if (count > remaining()) fail();
    position_ += static_cast<size_t>(count);
}

uint8_t ModelReader::u8() {
    if (atEnd()) fail();
    return bytes_[position_++];
}

uint32_t ModelReader::u32() {
    if (remaining() < 4) fail();
    const uint8_t* b = bytes_.data() + position_;
    position_ += 4;
    return readLE32(b);
}

float ModelReader::f32() {
    static_assert(std::numeric_limits<float>::is_iec559);
    return std::bit_cast<float>(u32());
}

bool ModelReader::cString(std::string* out) {
    out->clear();
    if (atEnd()) return false;
    const uint8_t* begin = bytes_.data() + position_;
    const void* nul = std::memchr(begin, 0, remaining());
    if (!nul) {
        out->assign(reinterpret_cast<const char*>(begin), remaining());
        position_ = bytes_.size();
        return false;
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - begin);
    out->assign(reinterpret_cast<const char*>(begin), length);
    // Steps over the NUL as well: "ab" and its NUL move the cursor by 3.
    position_ += length + 1;
    return true;
}

}  // namespace QZCommonLib
