// cp932 <-> wide text through the layer's cp932 <-> UTF-8 helpers and a
// UTF-8 <-> code point step here (wide characters hold code points).
#include "comutil.h"

#include <cp932.h>

#include <string_view>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

std::wstring utf8ToWide(std::string_view utf8) {
    std::wstring out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        bool whole = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; whole && k <= extra; ++k) whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) {  // a stray or cut sequence
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(static_cast<wchar_t>(code));
        i += extra + 1;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

_bstr_t::_bstr_t(const char* text) : text_(nullptr) {
    if (text == nullptr) return;
    const std::wstring wide = utf8ToWide(platform::cp932ToUtf8(text));
    text_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

_bstr_t::_bstr_t(BSTR text, bool copy) : text_(text) {
    if (copy && text != nullptr) text_ = SysAllocStringLen(text, SysStringLen(text));
}

_bstr_t::~_bstr_t() { SysFreeString(text_); }

_bstr_t::operator const char*() const {
    std::string utf8;
    for (UINT i = 0; i < length(); ++i) appendUtf8(utf8, static_cast<char32_t>(text_[i]));
    narrow_ = platform::utf8ToCp932(utf8);
    return narrow_.c_str();
}
