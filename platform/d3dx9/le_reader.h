// Bounds-checked little-endian reads from a byte buffer, for the image file
// readers. A read past the end fails and moves nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::d3dx {

class LeReader {
public:
    explicit LeReader(std::span<const uint8_t> data, size_t pos = 0) : data_(data), pos_(pos) {}

    bool u8(uint8_t& v) {
        if (!has(1)) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(uint16_t& v) {
        if (!has(2)) return false;
        v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (!has(4)) return false;
        v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
            static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u;
        if (!u32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool skip(uint64_t n) {
        if (!has(n)) return false;
        pos_ += static_cast<size_t>(n);
        return true;
    }
    // True when n more bytes follow the read position (none do when a reader
    // was made at a position past the end).
    bool has(uint64_t n) const { return pos_ <= data_.size() && n <= data_.size() - pos_; }
    size_t pos() const { return pos_; }
    std::span<const uint8_t> rest() const { return pos_ <= data_.size() ? data_.subspan(pos_) : data_.last(0); }

private:
    std::span<const uint8_t> data_;
    size_t pos_;
};

}  // namespace platform::d3dx
