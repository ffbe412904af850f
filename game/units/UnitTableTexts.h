// The texts of the unit table, kept for the whole run: every text field
// of the unit records points into this pool.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class SpecStringPool {
public:
    // The pool's own copy of the text, stable until program exit; the same
    // pointer for equal texts. Numbers each text by the count at its first
    // insertion. Never emptied.
    const char* intern(const std::string& text);

    std::size_t size() const { return texts_.size(); }

private:
    std::map<std::string, int32_t> texts_;
};

// The pooled pointer of the text; the second gives null for an empty text
// (the model names).
const char* internSpecText(const std::string& text);
const char* internSpecTextOrNull(const std::string& text);
