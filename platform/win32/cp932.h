// Conversions between the program's text (cp932 bytes, as the game's data and
// literals are) and UTF-8 (source files, the file system, the font layer,
// message boxes and stderr). Over glibc's iconv "CP932".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bytes that cannot be converted become '?'; the conversion never fails.
std::string utf8ToCp932(std::string_view utf8);
std::string cp932ToUtf8(std::string_view cp932);

// True when the byte starts a double-byte cp932 character (0x81-0x9F, 0xE0-0xFC).
constexpr bool isCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes (1 or 2) of the character that starts at text[at]: 2 for a lead byte
// with a byte after it. A lead byte that ends the text is a character of its
// own, so that it can still be shown, stepped over and deleted.
constexpr size_t cp932CharLength(std::string_view text, size_t at) {
    return isCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The byte offsets where the characters of text start, then its size.
std::vector<size_t> cp932CharacterStarts(std::string_view text);

}  // namespace platform
