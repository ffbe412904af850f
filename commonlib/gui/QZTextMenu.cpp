/*
 * Splits a string into items, draws them as a single line or a grid, and turns presses into a
 * selection. A press on the closed menu grows the component to the whole grid; the next press
 * selects and closes but keeps that size, and the release after it folds the size back. Drawing
 * and hit testing share one cell, the longest item's width plus 8 pixels by one font height, so
 * both must change together.
 */
#include "commonlib/gui/QZTextMenu.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/WidgetText.h"

#include <algorithm>
#include <cstring>

namespace QZCommonLib {

QZTextMenu::QZTextMenu(int px, int py, const char* text) : font_(fontDescription(0)) {
    const std::string all = text != nullptr ? text : "";
    // With line feeds written as /, "a//bb/" gives "a", "bb" and an empty item: the final feed is
    // skipped, then the empty rest is still added.
    for (size_t at = 0; at < all.size();) {
        while (at < all.size() && all[at] == '\n') ++at;
        const size_t end = std::min(all.find('\n', at), all.size());
        items_.push_back(all.substr(at, end - at));
        longest_ = std::max(longest_, static_cast<int>(end - at));
        at = end;
    }
    IListValue::close();
    setPosition(px, py);
    foldToOneLine();
    color = 0xFFFFFFFF;
    addFocusChangeListener(this);
}

int QZTextMenu::itemWidth() const { return longest_ * static_cast<int>(font_.Width); }

// Rounds up, so 7 items in 3 columns take (3 + 7 - 1) / 3 = 3 rows; columns must be at least 1.
int QZTextMenu::rowCount() const { return (columns + static_cast<int>(items_.size()) - 1) / columns; }

void QZTextMenu::foldToOneLine() { setSize(itemWidth(), font_.Height); }

void QZTextMenu::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    QZComponent::draw(sprite, parent);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr || items_.empty()) return;
    ID3DXFont* font = framework->getFont(0);
    const int selected = getSelected();
    const auto drawItem = [&](int i, RECT r, D3DCOLOR c) {
        const std::string& item = items_[static_cast<size_t>(i)];
        font->DrawTextA(sprite, item.c_str(), static_cast<INT>(item.size()), &r, DT_LEFT | DT_TOP, c);
    };
    if (isClosed()) {
        if (selected >= 0 && selected < static_cast<int>(items_.size()))
            drawItem(selected, RECT{0, 0, width, font_.Height}, selectedItemColor);
        return;
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const int left = (itemWidth() + 8) * (i % columns) + 4, top = font_.Height * (i / columns);
        drawItem(i, RECT{left, top, left + itemWidth() + 4, top + font_.Height},
                 i == selected ? selectedItemColor : itemColor);
    }
}

bool QZTextMenu::mousePressed(const QZMouseEvent* event) {
    if (items_.empty()) return true;
    if (!hasFocus()) takeFocus();
    if (isClosed()) {
        setClosed(false);
        setSize(columns * (itemWidth() + 8), (columns + static_cast<int>(items_.size()) - 1) * font_.Height / columns);
        return true;
    }
    setClosed(true);
    const int cell = itemWidth() + 8;
    // Event and component positions share one coordinate space. With cells of 48 x 12 and 7 items
    // in 3 columns, a press 100 right and 15 down hits column 2, row 1, index 5.
    const int column = std::clamp(cell > 0 ? (event->x - x) / cell : 0, 0, columns - 1);
    const int row = std::clamp(font_.Height > 0 ? (event->y - y) / font_.Height : 0, 0, rowCount() - 1);
    const int index = row * columns + column;
    // The last row may be short: its empty cells select nothing.
    if (index < static_cast<int>(items_.size())) setSelected(index);
    return true;
}

bool QZTextMenu::mouseReleased(const QZMouseEvent*) {
    if (isClosed()) foldToOneLine();
    return true;
}

void QZTextMenu::close() {
    IListValue::close();
    foldToOneLine();
}

void QZTextMenu::focusChanged(QZComponent*, bool lost) {
    if (lost) close();
}

}  // namespace QZCommonLib
