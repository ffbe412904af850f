// A token scanner for scripts, model descriptions and settings: words (with
// an optional keyword table), single characters, numbers, quoted strings and,
// on request, end-of-line tokens. Bytes are cp932; double-byte characters
// stay whole inside words.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace QZCommonLib {

// A keyword table ends with an entry whose text is null.
struct TextScannerKeyword {
    const char* text;
    int32_t id;
};

class TextScanner {
public:
    enum Kind : int {
        Word = 0x1,
        Character = 0x2,
        Number = 0x4,
        QuotedString = 0x8,
        Integer = 0x1000,  // with Number
        Real = 0x2000,     // with Number
        EndOfLine = 0x4000,
        EndOfInput = 0x8000,
    };

    // Neither the stream nor the table (null: no keywords) is owned.
    TextScanner(std::istream& stream, const TextScannerKeyword* keywords);
    ~TextScanner();

    // Reads the next token; returns its kind bits.
    int next();
    // The next call of next() returns the current token again.
    void pushBack() { pushedBack_ = true; }
    // When the current token is the single character c (or the word text),
    // moves on and returns true; else changes nothing.
    bool acceptChar(char c);
    bool acceptWord(const std::string& word);
    // The current number's value, then moves on. Throws std::runtime_error
    // "数詞を期待したが裏切られた" (cp932) when the token is no number; the
    // token stays current.
    int expectInt();
    double expectFloat();
    // Consumes up to and including the next line feed (or to the end) and
    // counts the line; with the end-of-line option the current token becomes
    // an end of line.
    void skipLine();
    // The whitespace set becomes exactly these bytes (default " \r\n\t\f\v").
    void setWhitespace(const std::string& bytes);
    bool atEnd();

    // Options, set after construction.
    bool endOfLineToken = false;   // line feeds are tokens, not whitespace
    bool negativeNumbers = true;   // '-' right before a digit starts a negative number
    char commentChar = 0;          // the rest of the line after it is skipped; 0 = none
    bool quotedStringAsWord = false;

    // The current token.
    int kind = EndOfInput;
    int32_t id = -1;
    std::string text;
    int32_t intValue = 0;
    double realValue = 0.0;
    int line = 1;

private:
    int take();
    void putBack(int c);
    void readNumber(bool negative);
    void readWord(int first);
    void readQuoted();
    void lookUpKeyword();

    bool whitespace_[256] = {};
    bool pushedBack_ = false;
    std::streambuf* input_;
    std::vector<char> pending_;  // pushed-back bytes, last pushed read first
    const TextScannerKeyword* keywords_;
};

}  // namespace QZCommonLib
