/*
 * Turns a byte stream into tokens, one for each call of next(), and leaves the result in the
 * public members kind, text, id, intValue and realValue. next() skips whitespace and comments,
 * looks at one byte and hands over to readWord(), readQuoted() or readNumber(). All bytes pass
 * through take() and putBack(), which give the readers lookahead without seeking in the stream.
 * The accept and expect helpers test the current token and then advance, so a caller must call
 * next() once before using them.
 */
#include "commonlib/resources/TextScanner.h"

#include "commonlib/base/TextBytes.h"

#include <cp932.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace QZCommonLib {

namespace {

using traits = std::char_traits<char>;

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The truncation of the x86 conversion: a value outside int gives INT_MIN.
int32_t truncateToInt(double value) {
    // The test is written so that NaN fails it too and gives INT_MIN. The bounds are open because
    // truncation goes toward zero: 2147483647.9 still fits as 2147483647.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// atoi of digits, clamped to int instead of wrapping.
int32_t integerOf(const std::string& digits) {
    // The text carries no sign, so only the upper limit needs a test. Parsing stops at the first
    // non-digit: "0x10" gives 0.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t negated(int32_t value) {
    // Goes through unsigned arithmetic because negating INT_MIN as a signed value is undefined;
    // here it stays INT_MIN.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
}

// An escape's hexadecimal character: a digit its value, anything else its
// upper-case code minus 55 ('A' is 10).
int hexValue(int c) {
    if (isDigit(c)) return c - '0';
    const int upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    return upper - 55;
}

}  // namespace

// Reads straight from the stream's buffer, so the stream's own state flags are neither checked nor
// set.
TextScanner::TextScanner(std::istream& stream, const TextScannerKeyword* keywords)
    : input_(stream.rdbuf()), keywords_(keywords) {
    setWhitespace(" \r\n\t\f\v");
}

TextScanner::~TextScanner() = default;

// ---------------------------------------------------------------- bytes

int TextScanner::take() {
    if (!pending_.empty()) {
        const char c = pending_.back();
        pending_.pop_back();
        return traits::to_int_type(c);
    }
    return input_ ? input_->sbumpc() : traits::eof();
}

void TextScanner::putBack(int c) {
    // End of input is ignored, so callers can put back whatever take() returned without testing
    // it.
    if (c != traits::eof()) pending_.push_back(traits::to_char_type(c));
}

bool TextScanner::atEnd() {
    return pending_.empty() && (!input_ || input_->sgetc() == traits::eof());
}

void TextScanner::setWhitespace(const std::string& bytes) {
    std::memset(whitespace_, 0, sizeof whitespace_);
    for (const char c : bytes) whitespace_[static_cast<unsigned char>(c)] = true;
}

// ---------------------------------------------------------------- tokens

int TextScanner::next() {
    // The token members still hold the last token, so only its kind has to be returned again.
    if (pushedBack_) {
        pushedBack_ = false;
        return kind;
    }
    // Runs again only after a comment that yields no token of its own.
    for (;;) {
        text.clear();
        kind = EndOfInput;
        id = -1;

        for (int c = take(); c != traits::eof(); c = take()) {
            if (!whitespace_[static_cast<unsigned char>(c)]) {
                // The byte goes back so that atEnd() below can tell a waiting token from the end
                // of input.
                putBack(c);
                break;
            }
            if (c == '\n') {
                if (endOfLineToken) {
                    // The line feed is left for the token step below, which counts the line;
                    // counting here as well would count it twice.
                    putBack(c);
                    break;
                }
                ++line;
            }
        }
        if (atEnd()) return kind;

        const int a = take();
        if (endOfLineToken && a == '\n') {
            ++line;
            kind = EndOfLine;
            return kind;
        }
        if (commentChar != 0 && a == traits::to_int_type(commentChar)) {
            skipLine();
            // skipLine() has already made the current token an end of line.
            if (endOfLineToken) return kind;
            continue;
        }
        if (isDigit(a)) {
            putBack(a);
            readNumber(false);
            return kind;
        }
        if (negativeNumbers && a == '-') {
            const int b = take();
            // Only a look ahead: the byte after '-' goes back either way. Before a digit the '-'
            // stays consumed and readNumber() restores it in the text; otherwise it becomes a
            // Character token.
            putBack(b);
            if (isDigit(b)) {
                readNumber(true);
                return kind;
            }
        }
        const auto byte = static_cast<unsigned char>(a);
        // Digits were handled above and '_' is not listed, so both can continue a word but not
        // start one.
        if (isAsciiLetter(a) || isHalfWidthKana(byte) || isCp932LeadByte(byte)) {
            readWord(a);
        } else if (a == '"') {
            readQuoted();
        } else {
            kind = Character;
            text.push_back(traits::to_char_type(a));
        }
        return kind;
    }
}

void TextScanner::readWord(int first) {
    kind = Word;
    for (int c = first; c != traits::eof(); c = take()) {
        const auto byte = static_cast<unsigned char>(c);
        if (isCp932LeadByte(byte)) {
            text.push_back(traits::to_char_type(c));
            // The trail byte is taken untested because in cp932 it can equal an ASCII letter or
            // sign, which would otherwise end or split the character.
            const int trail = take();
            if (trail == traits::eof()) break;
            text.push_back(traits::to_char_type(trail));
        } else if (isAsciiLetter(c) || isDigit(c) || c == '_' || isHalfWidthKana(byte)) {
            text.push_back(traits::to_char_type(c));
        } else {
            putBack(c);
            break;
        }
    }
    lookUpKeyword();
}

void TextScanner::readQuoted() {
    kind = quotedStringAsWord ? Word : QuotedString;
    for (int c = take(); c != traits::eof() && c != '"'; c = take()) {
        // A string may run over several lines; its raw line feeds still count.
        if (c == '\n') ++line;
        if (c != '\\') {
            text.push_back(traits::to_char_type(c));
            continue;
        }
        const int e = take();
        if (e == traits::eof()) break;
        if (e == '\\') {
            text.push_back('\\');
        } else if (e == 'n') {
            text.push_back('\n');
        } else if (e == 'r') {
            text.push_back('\r');
        } else if (e == 't') {
            text.push_back('\t');
        } else {
            // A hexadecimal byte of one or two characters; a quote ends it
            // early with the value so far and then closes the string.
            if (e == '"') {
                text.push_back('\0');
                break;
            }
            int value = hexValue(e);
            const int second = take();
            if (second == '"' || second == traits::eof()) {
                text.push_back(static_cast<char>(value));
                break;
            }
            // Two characters make one byte: "\41" gives 4 * 16 + 1 = 65, the letter 'A'.
            value = value * 16 + hexValue(second);
            text.push_back(static_cast<char>(value));
        }
    }
    if (quotedStringAsWord) lookUpKeyword();
}

void TextScanner::readNumber(bool negative) {
    kind = Number;
    bool real = false, exponent = false, exponentMinus = false;
    // Each byte must fit what was read so far, else it goes back and starts the next token.
    // "1.5e-3" sets real at '.', exponent at 'e' and exponentMinus at '-'; "1.2.3" stops before
    // the second '.'.
    for (int c = take(); c != traits::eof(); c = take()) {
        // "0x" is kept in the text, though the value is still read as decimal.
        bool fits = isDigit(c) || (c == 'x' && text == "0");
        if (c == '.' && !real)
            fits = real = true;
        else if ((c == 'e' || c == 'E') && !exponent)
            fits = exponent = real = true;
        else if (c == '-' && exponent && !exponentMinus)
            fits = exponentMinus = true;
        if (!fits) {
            putBack(c);
            break;
        }
        text.push_back(traits::to_char_type(c));
    }
    // Both values are set for either kind, so expectInt() on "2.9" gives 2 and expectFloat() on
    // "7" gives 7.0.
    if (real) {
        kind |= Real;
        realValue = std::atof(text.c_str());
        intValue = truncateToInt(realValue);
    } else {
        kind |= Integer;
        intValue = integerOf(text);
        realValue = intValue;
    }
    // The digits were converted without their sign, so it is applied to the text and both values
    // here: "-2.9" gives -2.9 and -2.
    if (negative) {
        text.insert(text.begin(), '-');
        realValue = -realValue;
        intValue = negated(intValue);
    }
}

void TextScanner::lookUpKeyword() {
    if (!keywords_) return;
    // Compares exactly, case included; the first match wins, and without one id stays -1.
    for (const TextScannerKeyword* k = keywords_; k->text; ++k) {
        if (text == k->text) {
            id = k->id;
            return;
        }
    }
}

// ---------------------------------------------------------------- helpers

bool TextScanner::acceptChar(char c) {
    if (kind != Character || text.size() != 1 || text[0] != c) return false;
    next();
    return true;
}

bool TextScanner::acceptWord(const std::string& word) {
    // A quoted string matches only when quotedStringAsWord made it a Word.
    if (kind != Word || text != word) return false;
    next();
    return true;
}

int TextScanner::expectInt() {
    if (!(kind & Number)) throw std::runtime_error(platform::utf8ToCp932("数詞を期待したが裏切られた"));
    // Copied first, because next() may overwrite it with the following number.
    const int value = intValue;
    next();
    return value;
}

double TextScanner::expectFloat() {
    if (!(kind & Number)) throw std::runtime_error(platform::utf8ToCp932("数詞を期待したが裏切られた"));
    const double value = realValue;
    next();
    return value;
}

void TextScanner::skipLine() {
    for (int c = take(); c != traits::eof() && c != '\n'; c = take()) {
    }
    // Counts a line even when the end of input stopped the loop.
    ++line;
    if (endOfLineToken) {
        kind = EndOfLine;
        text.assign(1, '\n');
    }
}

}  // namespace QZCommonLib
