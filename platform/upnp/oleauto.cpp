// Automation strings: the length in a word in front of the characters, then
// the characters and a terminating null, in one heap block.
#include "oleauto.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The length word, placed so that the characters stay aligned.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + (std::size_t(length) + 1) * sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &length, sizeof length);
    auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
    if (text != nullptr)
        std::memcpy(chars, text, length * sizeof(OLECHAR));
    else
        std::memset(chars, 0, length * sizeof(OLECHAR));
    chars[length] = L'\0';
    return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    UINT length;
    std::memcpy(&length, reinterpret_cast<unsigned char*>(text) - kPrefix, sizeof length);
    return length;
}
