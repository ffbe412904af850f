// Conversions between the program's text (cp932 bytes, as the game's data and
// literals are) and UTF-8 (source files, the file system, the font layer,
// message boxes and stderr). Over glibc's iconv "CP932".
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes that cannot be converted become '?'; the conversion never fails.
std::string utf8ToCp932(std::string_view utf8);
std::string cp932ToUtf8(std::string_view cp932);

// True when the byte starts a double-byte cp932 character (0x81-0x9F, 0xE0-0xFC).
constexpr bool isCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace platform
