#include "commonlib/layout/LayoutPartNames.h"

#include <cp932.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace QZCommonLib {

namespace {

struct Row {
    const char* prefix;  // '?' stands for any character
    int kind;
};

const Row threeCharacterRows[] = {{"b??", 6}, {"fgg", 14}, {"ssb", 16}, {"ssl", 17}, {"ssr", 18}};
const Row fourCharacterRows[] = {{"bp??", 15}, {"ch??", 19}};
const Row otherRows[] = {{"b", 0},   {"sb", 1},  {"su", 2},  {"sd", 3},  {"t", 4},        {"c", 5},   {"kb", 7},
                         {"wh", 9},  {"gb", 10}, {"pd", 11}, {"pa", 12}, {"cb", 20},       {"ki", 21},
                         {"psinput", 22}, {"nb", 23}};

bool matches(const std::string& prefix, const char* pattern) {
    size_t i = 0;
    for (; pattern[i] != '\0'; ++i)
        if (i >= prefix.size() || (pattern[i] != '?' && pattern[i] != prefix[i])) return false;
    return i == prefix.size();
}

template <size_t N>
const Row* find(const Row (&rows)[N], const std::string& prefix) {
    for (const Row& row : rows)
        if (matches(prefix, row.prefix)) return &row;
    return nullptr;
}

int decimal(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// "%d:%d" from the text; fields that do not read stay 0.
void readOffsets(const std::string& text, int& x, int& y) {
    x = y = 0;
    std::sscanf(text.c_str(), "%d:%d", &x, &y);
}

}  // namespace

PartClass classifyPartName(const std::string& name) {
    PartClass result;
    const size_t at = name.find('@');
    if (at == std::string::npos) return result;
    const std::string prefix = name.substr(0, at);
    const Row* row = nullptr;
    if (prefix.size() == 3) {
        row = find(threeCharacterRows, prefix);
    } else if (prefix.size() == 4) {
        row = find(fourCharacterRows, prefix);
    } else {
        row = find(otherRows, prefix);
        if (row == nullptr)
            MessageBoxA(nullptr, platform::utf8ToCp932("未登録のインターフェイスです").c_str(), name.c_str(), MB_OK);
    }
    if (row == nullptr) return result;
    result.kind = row->kind;
    result.number = decimal(name.substr(at + 1));
    // The letters of the row before its '?' characters.
    const size_t letters = std::string(row->prefix).find('?');
    if (letters != std::string::npos) {
        result.first = decimal(name.substr(letters, 2));
        result.second = decimal(name.substr(name.size() - 2));
    }
    return result;
}

ButtonLinks readButtonLinks(int kind, const std::string& elementName, const std::string& secondName) {
    ButtonLinks links;
    const bool keptKind = kind == PartKind::scrollBarButton || kind == PartKind::keepButton || kind == PartKind::groupButton;
    if (keptKind) {
        if (elementName != "-" && elementName.find("c@") != std::string::npos) {
            links.hasCursor = true;
            links.cursorName = elementName.substr(0, 4);
            // A name shorter than six characters holds no offsets.
            if (elementName.size() > 5) readOffsets(elementName.substr(5), links.cursorX, links.cursorY);
        }
        if (secondName != "-" && secondName.find("cb@") != std::string::npos) {
            links.hasCheckBox = true;
            const size_t colon = secondName.find(':');
            links.checkBoxName = secondName.substr(0, colon);
            if (colon != std::string::npos) readOffsets(secondName.substr(colon + 1), links.checkBoxX, links.checkBoxY);
        }
    } else if (elementName.find('@') != std::string::npos) {
        links.hasCursor = true;
        links.cursorName = elementName;
        if (secondName != "-") readOffsets(secondName, links.cursorX, links.cursorY);
    }
    return links;
}

void splitGroupButtonLinks(std::string& elementName, std::string& secondName) {
    const size_t checkBox = secondName.find("cb@");
    const bool cursor = secondName.find("c@") != std::string::npos;
    if (secondName == "-") {
        elementName = "-";
    } else if (checkBox == std::string::npos) {
        if (cursor) {
            elementName = secondName;
            secondName = "-";
        }
    } else if (cursor) {
        elementName = secondName.substr(0, checkBox);
        secondName = secondName.substr(checkBox);
    } else {
        elementName = "-";
    }
}

}  // namespace QZCommonLib
