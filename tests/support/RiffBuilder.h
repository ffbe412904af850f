// RIFF chunks for file fixtures, with sizes that may lie on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace riff {

inline void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A chunk: id, declared size (the real size unless given), payload, pad byte.
inline std::string chunk(const char* id, const std::string& payload, int64_t declared = -1) {
    std::string out(id, 4);
    put32(out, declared < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(declared));
    out += payload;
    if (payload.size() & 1) out.push_back('\0');
    return out;
}

inline std::string wave(const std::string& body, int64_t declared = -1) {
    return chunk("RIFF", "WAVE" + body, declared);
}

// The 16 bytes of a "fmt " chunk's fixed part.
inline std::string format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string f;
    const uint32_t align = channels * bits / 8;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * align);
    put16(f, align);
    put16(f, bits);
    return f;
}

inline std::string samples16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

// A whole PCM WAVE file.
inline std::string pcmWave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return wave(chunk("fmt ", format(1, channels, rate, 16)) + chunk("data", samples16(samples)));
}

}  // namespace riff
