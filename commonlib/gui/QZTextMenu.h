// A drop-down list of text items in the framework's small font: one line
// showing the selected item while closed; a press opens the list (in
// `columns` columns), the next press selects the item under it and closes it.
#pragma once

#include "commonlib/gui/IFocusChangeListener.h"
#include "commonlib/gui/IListValue.h"
#include "commonlib/gui/QZComponent.h"

#include <string>
#include <vector>

namespace QZCommonLib {

class QZTextMenu : public QZComponent, public IListValue, public IFocusChangeListener {
public:
    // Items are the text's lines (line feeds before an item are skipped, so
    // a text ending in a line feed has a last, empty item; an empty text has
    // none). Closed, one line of the longest item.
    QZTextMenu(int x, int y, const char* text);

    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Opens a closed menu; selects the item under the press and closes an
    // open one. Always consumed; a menu without items does nothing.
    bool mousePressed(const QZMouseEvent* event) override;
    // Folds the size back to one line once closed.
    bool mouseReleased(const QZMouseEvent* event) override;
    // Also folds the size back to one line.
    void close() override;
    // Losing the focus closes the menu.
    void focusChanged(QZComponent* component, bool lost) override;

    const std::vector<std::string>& items() const { return items_; }

    D3DCOLOR selectedItemColor = 0xFF30C0C0;
    D3DCOLOR itemColor = 0xFF808080;
    int columns = 1;

private:
    int itemWidth() const;
    int rowCount() const;
    void foldToOneLine();

    std::vector<std::string> items_;
    D3DXFONT_DESCA font_;
    int longest_ = 0;
};

}  // namespace QZCommonLib
