// The compiler's COM string helper (<comutil.h>) as far as the program uses it:
// an automation string made from program text (cp932) and read back as such.
#pragma once

#include "oleauto.h"

#include <string>

class _bstr_t {
public:
    // Converts cp932 text (null: a null string).
    _bstr_t(const char* text);
    // Takes over an automation string (copy false) or copies it (copy true).
    _bstr_t(BSTR text, bool copy);
    ~_bstr_t();
    _bstr_t(const _bstr_t&) = delete;
    _bstr_t& operator=(const _bstr_t&) = delete;

    // The automation string, still owned by this object.
    operator BSTR() const { return text_; }
    // The text as cp932 ("" for a null string), owned by this object.
    operator const char*() const;
    UINT length() const { return SysStringLen(text_); }

private:
    BSTR text_;
    mutable std::string narrow_;
};
