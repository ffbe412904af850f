// Code-page conversions over the cp932 helpers and a UTF-8 coder of our own.
#include "win32_string.h"

#include "cp932.h"
#include "win32_sync.h"

#include <cstring>
#include <string>

namespace {

// Turns UTF-8 into code points, with one '?' for each byte that does not start a complete
// sequence. E3 81 82 has extra 2, and its payload bits 3, 1 and 2 join to 0x3042.
std::u32string decodeUtf8(const std::string& in) {
    std::u32string out;
    for (size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        // The last byte of the sequence must lie inside the input, so a cut-off tail is not read
        // past its end.
        bool good = extra >= 0 && i + static_cast<size_t>(extra) < in.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(in[i + k]);
            good = (t & 0xc0) == 0x80;
            code = (code << 6) | (t & 0x3f);
        }
        if (!good) {
            out.push_back(U'?');
            // Only one byte is skipped, so a character right after a broken sequence survives: E3
            // 81 41 gives two '?' and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Takes each wchar_t as a whole code point, as fits the 32-bit wchar_t of Linux, and joins no
// surrogate pairs. 0x3042 falls in the three-byte range and becomes E3 81 82. Values from 0x110000
// up become '?'.
std::string encodeUtf8(const wchar_t* in, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<char32_t>(in[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x110000) {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

// Copies count items to target as the two functions answer: the count needed
// when targetLength is 0, else the count written or 0 when they do not fit.
template <class T>
int hand(const T* items, size_t count, T* target, int targetLength) {
    // Tested before target, so a null target with length 0 is a valid size query. Lengths count
    // items, not bytes.
    if (targetLength == 0) return static_cast<int>(count);
    if (target == nullptr || targetLength < 0 || count > static_cast<size_t>(targetLength)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No terminator is added: the result ends in a null only if the converted source included one.
    std::memcpy(target, items, count * sizeof(T));
    return static_cast<int>(count);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR source, int sourceLength, LPWSTR target, int targetLength) {
    if ((codePage != CP_ACP && codePage != CP_UTF8) || source == nullptr || sourceLength < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminating null is converted too.
    const size_t n = sourceLength == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceLength);
    const std::string bytes(source, n);
    // cp932 input goes through UTF-8 first, so both code pages share one decoder.
    const std::u32string codes = decodeUtf8(codePage == CP_ACP ? platform::cp932ToUtf8(bytes) : bytes);
    const std::wstring wide(codes.begin(), codes.end());
    return hand(wide.data(), wide.size(), target, targetLength);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR target, int targetLength,
                        LPCSTR, LPBOOL) {
    if ((codePage != CP_ACP && codePage != CP_UTF8) || source == nullptr || sourceLength < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t n = sourceLength == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceLength);
    const std::string utf8 = encodeUtf8(source, n);
    // Converting before hand checks the room makes the count one of bytes in the chosen code page:
    // U+3042 takes three in UTF-8 but two in cp932.
    const std::string bytes = codePage == CP_ACP ? platform::utf8ToCp932(utf8) : utf8;
    return hand(bytes.data(), bytes.size(), target, targetLength);
}
