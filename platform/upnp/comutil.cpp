// cp932 <-> wide text through the Win32 layer's code-page conversions.
#include "comutil.h"

#include <windows.h>

#include <cstring>
#include <vector>

// Converts between program text and an owned automation string, measuring each result with a first
// call and filling it with a second. Lengths are passed explicitly, so no terminator is counted.
_bstr_t::_bstr_t(const char* text) : text_(nullptr) {
    if (text == nullptr) return;
    const int length = static_cast<int>(std::strlen(text));
    std::vector<wchar_t> wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0)));
    MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), static_cast<int>(wide.size()));
    text_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Without copy, the destructor frees the caller's string.
_bstr_t::_bstr_t(BSTR text, bool copy) : text_(text) {
    if (copy && text != nullptr) text_ = SysAllocStringLen(text, SysStringLen(text));
}

_bstr_t::~_bstr_t() { SysFreeString(text_); }

_bstr_t::operator const char*() const {
    const int length = static_cast<int>(this->length());
    // Each conversion refills narrow_, so a pointer returned earlier must not be used after it.
    narrow_.assign(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text_, length, nullptr, 0, nullptr, nullptr)),
                   '\0');
    WideCharToMultiByte(CP_ACP, 0, text_, length, narrow_.data(), static_cast<int>(narrow_.size()), nullptr, nullptr);
    return narrow_.c_str();
}
