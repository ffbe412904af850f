/*
 * Splits a stream into cells with a small state machine. next() reads from the stream buffer, uses
 * the state left by the previous call to tell a separator from an empty cell, and overwrites the
 * single current cell it returns by reference, so a caller that needs a cell later has to copy it
 * first.
 */
#include "commonlib/resources/CsvReader.h"

#include <algorithm>
#include <stdexcept>

namespace QZCommonLib {

const CSVValue csvEndOfLine(CSVValue::EndOfLine, "\n");
const CSVValue csvEndOfInput(CSVValue::EndOfInput, "");

// ---------------------------------------------------------------- CSVValue

CSVValue::CSVValue() : kind(Empty) {}

CSVValue::CSVValue(int32_t kind, std::string text) : kind(kind), text(std::move(text)) {}

CSVValue::~CSVValue() = default;

void CSVValue::assign(const CSVValue& other) {
    kind = other.kind;
    text = other.text;
}

// ---------------------------------------------------------------- CsvReader

namespace {

using traits = std::char_traits<char>;

// Compared as signed bytes: nothing of 0x80 or above is a digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int32_t unquotedKind(const std::string& cell) {
    // next() never passes an empty cell, so cell[0] exists. 12 is Digits, 1.5E3 is DecimalReal,
    // but -1 and 1e5 are Text, as neither a sign nor a small e is accepted.
    if (std::all_of(cell.begin(), cell.end(), isDigit)) return CSVValue::Digits;
    const bool decimal = isDigit(cell[0]) && std::all_of(cell.begin(), cell.end(), [](char c) {
                             return isDigit(c) || c == 'E' || c == '.';
                         });
    return decimal ? CSVValue::DecimalReal : CSVValue::Text;
}

}  // namespace

CsvReader::CsvReader(std::istream& stream) : input_(stream.rdbuf()) {
    if (stream.fail() || !input_) throw std::runtime_error("Bad stream");
}

CsvReader::~CsvReader() = default;

CSVValue& CsvReader::next() {
    for (;;) {
        cell_.clear();
        if (state == AfterEndOfLine) {
            // Counted on the call after the marker, so line still names the finished row while the
            // marker is current.
            ++line;
            column = 0;
        }
        const int c = input_->sbumpc();
        if (c == traits::eof()) {
            state = AtEnd;
            current_.assign(csvEndOfInput);
            return current_;
        }
        if (c == '\n') {
            state = AfterEndOfLine;
            current_.assign(csvEndOfLine);
            return current_;
        }
        if (c == ',') {
            // In "a,,b" the first comma follows a cell and is skipped; the second finds
            // AfterSeparator and yields an empty cell, so b gets column 3.
            if (state == AfterQuoted || state == AfterUnquoted || state == AfterEndOfLine) {
                state = AfterSeparator;
                continue;
            }
            ++column;
            current_.kind = CSVValue::Empty;
            current_.text.clear();
            return current_;
        }
        ++column;
        if (c == '"') {
            state = AfterQuoted;
            // The closing quote is consumed but not stored; the end of the input ends the cell as
            // well.
            for (int b = input_->sbumpc(); b != traits::eof() && b != '"'; b = input_->sbumpc())
                cell_.push_back(traits::to_char_type(b));
            current_.kind = CSVValue::Quoted;
            current_.text = cell_;
            return current_;
        }
        state = AfterUnquoted;
        cell_.push_back(traits::to_char_type(c));
        // Peeks instead of consuming, so the comma or line feed that ends the cell is left for the
        // next call.
        for (int b = input_->sgetc(); b != traits::eof() && b != ',' && b != '\n'; b = input_->snextc())
            cell_.push_back(traits::to_char_type(b));
        current_.kind = unquotedKind(cell_);
        current_.text = cell_;
        return current_;
    }
}

}  // namespace QZCommonLib
