// One pull-down list of a layout: the button that opens and closes it, the
// row image drawn once per row below the button while it is open, and the
// invisible row picker over the open rows. The renderer makes one manager
// per pull-down button and links the area of the same number.
#pragma once

#include "commonlib/layout/CButtonLabel.h"
#include "commonlib/layout/CMapBuffer.h"

#include <memory>
#include <vector>

namespace QZCommonLib {

class CPullDownManager;
class IActionListener;

// Opens or closes its list on a press.
class CPullDownButton : public CButtonLabel {
public:
    CPullDownButton(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                    CObjDrawManager* manager, int listNumber)
        : CButtonLabel(texture, object, kind, animationIndex, manager), listNumber_(listNumber) {}
    virtual void setManager(CPullDownManager* manager) { pullDown_ = manager; }
    virtual CPullDownManager* manager() const { return pullDown_; }
    virtual int listNumber() const { return listNumber_; }

    // Enabled: flips the list open or closed.
    bool onPress(const QZMouseEvent& event) override;
    // Enabled: fires as a plain button, then the list's listener follows its state.
    bool onRelease(const QZMouseEvent& event) override;

private:
    int listNumber_;
    CPullDownManager* pullDown_ = nullptr;
};

// The image of one row of the open list.
class CPullDownArea : public CGuiParts {
public:
    CPullDownArea(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                  CObjDrawManager* manager, int listNumber)
        : CGuiParts(texture, object, kind, animationIndex, manager), listNumber_(listNumber) {}
    bool isHoverable() const override { return true; }

    // Only while the list is open: state image `state` at row `row` of the
    // list, without the layout's alpha.
    virtual void drawRow(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, int row);
    virtual int listNumber() const { return listNumber_; }
    virtual void setManager(CPullDownManager* manager) { pullDown_ = manager; }
    virtual CPullDownManager* manager() const { return pullDown_; }

private:
    int listNumber_;
    CPullDownManager* pullDown_ = nullptr;
};

// The rectangle over the open rows: a press picks the row under the pointer
// and closes the list. Visible (so found under the pointer) only while open.
class CHitChecker : public CGuiParts {
public:
    CHitChecker(CFrmObject* object, CPullDownManager* manager);
    bool onPress(const QZMouseEvent& event) override;
    bool onRelease(const QZMouseEvent& event) override;

private:
    CPullDownManager* pullDown_;
};

class CPullDownManager {
public:
    // listener: the one the open list's picker tells (the renderer's).
    CPullDownManager(IActionListener* listener);
    virtual void attachListener();
    virtual void detachListener();
    // Sizes and places the picker under the first button: the first area's
    // width by its height times the row count.
    virtual void layout();
    virtual ~CPullDownManager();
    CPullDownManager(const CPullDownManager&) = delete;
    CPullDownManager& operator=(const CPullDownManager&) = delete;

    virtual void* getOwner() const { return owner_; }
    virtual void setOwner(void* owner) { owner_ = owner; }
    virtual std::vector<CPullDownButton*>& buttons() { return buttons_; }
    virtual std::vector<CPullDownArea*>& areas() { return areas_; }
    virtual CPullDownButton* findButton(int listNumber);
    virtual CPullDownArea* findArea(int listNumber);
    virtual bool isOpen() const { return open_; }
    virtual void setOpen(bool open);
    // Stores the count and lays the list out.
    virtual void setRowCount(int rows);
    virtual int getRowCount() const { return rows_; }
    virtual void setSelected(int row) { selected_ = row; }
    virtual int getSelected() const { return selected_; }
    virtual POINT position() const { return {listX_, listY_}; }
    virtual CHitChecker* hitChecker() { return checker_.get(); }
    // Open: the listener hears the picker; closed: it does not.
    virtual void syncListener();
    // Open and on the picker: the row under the pointer becomes the selected
    // one. The list closes either way.
    virtual void pickRow(const QZMouseEvent& event);

    void addButton(CPullDownButton* button);
    void addArea(CPullDownArea* area);

private:
    CFrmObject checkerObject_;
    IActionListener* listener_;
    int rows_ = 0;
    bool open_ = false;
    void* owner_ = nullptr;
    int selected_ = 0;
    std::vector<CPullDownButton*> buttons_;
    std::vector<CPullDownArea*> areas_;
    std::unique_ptr<CHitChecker> checker_;
    int listX_ = 0, listY_ = 0;
};

}  // namespace QZCommonLib
