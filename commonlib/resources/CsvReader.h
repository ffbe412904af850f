// A pull parser for comma-separated tables: one cell per next(), then end of
// line and end of input markers. Bytes pass through unchanged (cp932).
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace QZCommonLib {

class CSVValue {
public:
    enum Kind : int32_t {
        Empty = 0,        // two separators in a row, or one at the very start
        Digits = 1,       // unquoted, decimal digits only
        DecimalReal = 2,  // unquoted, a digit first, then digits, 'E' and '.'
        Text = 3,         // any other unquoted cell
        Quoted = 4,       // the bytes between the quotes
        EndOfLine = 5,    // "\n"
        EndOfInput = 6,
    };

    CSVValue();
    CSVValue(int32_t kind, std::string text);
    virtual ~CSVValue();
    void assign(const CSVValue& other);

    int32_t kind;
    std::string text;
};

// The markers the reader copies into its current cell.
extern const CSVValue csvEndOfLine;
extern const CSVValue csvEndOfInput;

// Callers read a row by taking next() while the state is not 4 (end of line)
// and stop at a cell of kind 6. A comma after a cell (or at the start of a
// later line) is a separator; a comma at the start of the input or after
// another separator closes an empty cell; a comma before a line feed gives no
// cell. A quoted cell runs to the next quote, line feeds included (they do not
// count as lines); there is no escaped quote.
class CsvReader {
public:
    enum State : int {
        AtStart = 0,
        AfterQuoted = 1,
        AfterUnquoted = 2,
        AfterSeparator = 3,
        AfterEndOfLine = 4,
        AtEnd = 5,
    };

    // Throws std::runtime_error "Bad stream" when the stream has already failed.
    // The stream is not owned.
    explicit CsvReader(std::istream& stream);
    ~CsvReader();

    // Reads the next cell and returns it (the current cell).
    CSVValue& next();
    CSVValue& current() { return current_; }

    int state = AtStart;
    int line = 1;
    int column = 0;

private:
    std::string cell_;
    std::streambuf* input_;
    CSVValue current_;
};

}  // namespace QZCommonLib
