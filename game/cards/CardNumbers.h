// The number reading of the card and pilot tables: the C library's atoi and
// atof, in the "C" locale whatever the process's locale is.
#pragma once

#include <string>

// Leading white space skipped, then the longest prefix that forms a number;
// 0 when the text starts with none. Values beyond int are clamped.
int tableInt(const std::string& text);
// The same for a real (atof, narrowed to float).
float tableFloat(const std::string& text);
