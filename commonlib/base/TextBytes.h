// Byte classes of cp932 text, as the text readers and the text console step
// through it.
#pragma once

namespace QZCommonLib {

// 0x81-0x9F and 0xE0-0xEF start a double-byte character here (0xF0-0xFC,
// user-defined in cp932, are not taken as lead bytes).
constexpr bool isCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

// The second byte of a double-byte cp932 character.
constexpr bool isCp932TrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Half-width katakana and punctuation, one byte each.
constexpr bool isHalfWidthKana(unsigned char c) {
    return c >= 0xA1 && c <= 0xDF;
}

}  // namespace QZCommonLib
