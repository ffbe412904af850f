// The parts of a layout's scroll list: its row buttons, its up and down
// buttons and the pieces of its thumb (and the invisible track areas its
// manager makes). Each hands its presses, drags and releases to the list's
// CScrollBarManager once the renderer has linked it.
#pragma once

#include "commonlib/layout/CButtonLabel.h"

namespace QZCommonLib {

class CScrollBarManager;

// The parts of a scroll list take every button but the right one, wheel
// notches and held-button repeats; a left press takes the capture.
class CScrollPart : public CButtonLabel {
public:
    CScrollPart(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                CObjDrawManager* manager, int listNumber)
        : CButtonLabel(texture, object, kind, animationIndex, manager), listNumber_(listNumber) {}

    int listNumber() const { return listNumber_; }
    CScrollBarManager* scrollManager() const { return scrollManager_; }
    void setScrollManager(CScrollBarManager* manager) { scrollManager_ = manager; }

    bool mousePressed(const QZMouseEvent* event) override;
    bool mouseReleased(const QZMouseEvent* event) override;

private:
    int listNumber_;
    CScrollBarManager* scrollManager_ = nullptr;
};

// One visible row of a scroll list: row rowIndex shows item top row +
// rowIndex. Shows its selected image while it holds the selected item.
class CScrollBarButton : public CScrollPart {
public:
    CScrollBarButton(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                     CObjDrawManager* manager, int listNumber, int rowIndex)
        : CScrollPart(texture, object, kind, animationIndex, manager, listNumber), rowIndex_(rowIndex) {}
    virtual int rowIndex() const { return rowIndex_; }

    // Fires when enabled; wheel notches scroll the list.
    bool onPress(const QZMouseEvent& event) override;
    // Fires when enabled, then the list takes the release (the row's item
    // becomes the selected one).
    bool onRelease(const QZMouseEvent& event) override;
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;

private:
    int rowIndex_;
};

// Scrolls its list by one row on every press and held-button repeat.
class CScrollButton : public CScrollPart {
public:
    CScrollButton(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                  CObjDrawManager* manager, int listNumber)
        : CScrollPart(texture, object, kind, animationIndex, manager, listNumber),
          up_(kind == PartKind::scrollUp) {}
    bool isUp() const { return up_; }

    bool onPress(const QZMouseEvent& event) override;
    bool onDrag(const QZMouseEvent& event) override;
    // Fires and hands the release on; false.
    bool onRelease(const QZMouseEvent& event) override;

private:
    bool up_;
};

// A piece of the thumb (kind 1: "top", "mid" or "btm" by element name),
// drawn at the top piece's position moved down by its offset and stretched
// by its y scale; or one of the manager's own track areas (kind 8: code 0
// pages, code 1 drags the thumb), which are never drawn.
class CScrollBarLabel : public CScrollPart {
public:
    static constexpr int trackAreaKind = 8;

    CScrollBarLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                    CObjDrawManager* manager, int listNumber, int areaCode = 0)
        : CScrollPart(texture, object, kind, animationIndex, manager, listNumber), areaCode_(areaCode) {}

    int areaCode() const { return areaCode_; }
    float yOffset = 0;
    float yScale = 1;
    // Where the thumb's pieces are drawn from: the top piece's frame object.
    CFrmObject* anchor = nullptr;

    bool onPress(const QZMouseEvent& event) override;
    bool onDrag(const QZMouseEvent& event) override;
    bool onRelease(const QZMouseEvent& event) override;
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;

private:
    int areaCode_;
};

}  // namespace QZCommonLib
