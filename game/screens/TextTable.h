// The windows' keyword-keyed text tables ("benchmark.csv", "errorMessage.csv")
// and the removal of escaped line breaks from card texts.
#pragma once

#include "commonlib/resources/TextScanner.h"

#include <map>
#include <string>

using TextTable = std::map<int, std::string>;

// Reads the packed file name into table: a keyword of keywords, a ',' and the
// cells up to the end of the line make one entry, its cells' texts joined with
// one line break per ',' between them; '#' starts a comment; the first line of
// a key stays. False, and the table unchanged, when no pack holds the file.
bool loadTextTable(TextTable& table, const std::string& name, const QZCommonLib::TextScannerKeyword* keywords);

// The text without any backslash-'n' pair.
std::string replaceEscapedNewlines(const std::string& text);

// The table's text of key, or an empty text when the table lacks it.
const std::string& textOf(const TextTable& table, int key);
