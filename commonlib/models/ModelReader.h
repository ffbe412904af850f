// Little-endian reads of fixed-width fields from a model stream whose size is
// known, so that every count can be checked against the bytes left before
// anything is allocated. A read past the end throws the current failure text
// as a plain C string, as the model readers report malformed input. The
// bytes are taken from the stream in one read and parsed from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace QZCommonLib {

class ModelReader {
public:
    // size: the bytes the stream holds from its current position; a stream
    // that holds fewer ends early.
    ModelReader(std::istream& in, uint64_t size, const char* failure);

    // The text thrown by a short read or a failed check from now on.
    void setFailure(const char* failure) { failure_ = failure; }
    const char* failure() const { return failure_; }

    uint64_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    uint8_t u8();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();
    void skip(uint64_t bytes);
    void bytes(void* out, size_t count);
    // Bytes up to a NUL (not kept); false when the stream ends first, with the
    // bytes read so far in out.
    bool cString(std::string* out);

    // Throws unless count records of recordBytes each fit in what is left.
    void requireRecords(uint64_t count, uint64_t recordBytes) const;
    [[noreturn]] void fail() const;

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    const char* failure_;
};

}  // namespace QZCommonLib
