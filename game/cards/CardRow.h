// One data row of the card table as the card constructors read it: cells by
// column index, or by column name through the current header. A view: the
// row buffer and the header stay with the table reader, which outlives it.
#pragma once

#include "commonlib/resources/CsvReader.h"

#include <map>
#include <string>
#include <vector>

// A header's column names (cp932 bytes, as written) to their indexes.
using CardColumnMap = std::map<std::string, int>;

class CardRow {
public:
    CardRow(const std::vector<QZCommonLib::CSVValue>& cells, const CardColumnMap& columns)
        : cells_(&cells), columns_(&columns) {}

    // The cell's text as atoi reads it; 0 beyond the row.
    int intAt(size_t index) const;
    // The cell's text; an empty text beyond the row.
    const std::string& textAt(size_t index) const;

    // The header index of the column. The name is given as the source spells
    // it (UTF-8) and compared byte for byte with the header's cp932 cells.
    // Throws std::runtime_error: the name in double quotes, ":doesn't found."
    // and a newline, when the header lacks it.
    int columnIndex(const char* name) const;
    // The named cell through atoi, atof (as float) or as text.
    int intOf(const char* name) const { return intAt(static_cast<size_t>(columnIndex(name))); }
    float floatOf(const char* name) const;
    const std::string& textOf(const char* name) const { return textAt(static_cast<size_t>(columnIndex(name))); }

private:
    const std::vector<QZCommonLib::CSVValue>* cells_;
    const CardColumnMap* columns_;
};
