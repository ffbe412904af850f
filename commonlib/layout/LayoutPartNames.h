// What the names of a layout say about its parts: the widget kind and numbers
// an animation name selects, and the cursor and check-box links that a
// button's element and second names hold.
#pragma once

#include <string>

namespace QZCommonLib {

struct PartClass {
    int kind = -1;   // -1 for a plain part
    int number = 0;  // the decimal number after the first "@", 0 when none
    int first = 0;   // the two characters after the prefix letters ("b", "bp", "ch")
    int second = 0;  // the last two characters of the name
};

// The kind by the prefix before the first "@": three-character prefixes are
// matched against the three-character rows, four-character ones against the
// four-character rows, others against the rest. An unknown prefix of another
// length shows "未登録のインターフェイスです" with the name as caption; every
// unknown prefix gives -1.
PartClass classifyPartName(const std::string& name);

// Kind numbers of the parts that have a class of their own.
namespace PartKind {
constexpr int button = 0, scrollBar = 1, scrollUp = 2, scrollDown = 3, textArea = 4, cursor = 5,
              scrollBarButton = 6, keepButton = 7, wheelArea = 9, groupButton = 10, pullDownButton = 11,
              pullDownArea = 12, hitChecker = 13, gauge = 14, buttonPack = 15, chatLine = 19, checkBox = 20,
              keyInput = 21, passwordInput = 22, hidden = 23;
}

struct ButtonLinks {
    std::string cursorName = "noCursor";
    int cursorX = 0, cursorY = 0;
    std::string checkBoxName = "noCheckBox";
    int checkBoxX = 0, checkBoxY = 0;
    bool hasCursor = false, hasCheckBox = false;
};

// The links of a button of the kind. Scroll-bar, keep and group buttons: an
// element name with "c@" names the cursor by its first four characters and
// holds "%d:%d" offsets from its sixth on (0 for a shorter name); a second
// name with "cb@" names the check box up to its ":" and holds the offsets
// after it. Other buttons: an element name with "@" is the cursor's name and
// the second name holds its offsets. "-" is no name.
ButtonLinks readButtonLinks(int kind, const std::string& elementName, const std::string& secondName);

// A group button's second name holds its cursor link, its check-box link or
// both ("c@01cb@02"): moves the cursor link into the element name and keeps
// the check-box link in the second name ("-" for a missing one).
void splitGroupButtonLinks(std::string& elementName, std::string& secondName);

}  // namespace QZCommonLib
