// The parts of a layout: one widget per sprite of an animation, of the kind
// that the animation's name selects. They take input as components of the
// window scene's layer but are drawn by the layout renderer through
// drawState, never by the layer.
#pragma once

#include "commonlib/gui/IButtonValue.h"
#include "commonlib/gui/QZActionPerformable.h"
#include "commonlib/gui/QZComponent.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <string>

namespace QZCommonLib {

class CFrmObject;
class CObjDrawManager;

class CGuiParts : public QZComponent, public IButtonValue, public QZActionPerformable {
public:
    // At the frame object's position with the size of its source rectangle.
    CGuiParts(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex, CObjDrawManager* manager);

    virtual bool onPress(const QZMouseEvent& event);
    virtual bool onRelease(const QZMouseEvent& event);
    virtual bool onDrag(const QZMouseEvent& event);
    virtual void applyBlendMode(int mode, IDirect3DDevice9* device);
    // State image number state (0 normal, 1 pointer over, 2 selected, 3
    // disabled) at alpha times the frame object's alpha factor.
    virtual void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha);
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual bool isSelected() { return selected_; }

    // Moving a part moves its sprite: the frame object takes the position.
    // (The other forms go through the int form.)
    using QZComponent::setPosition;
    void setPosition(int x, int y) override;
    void draw(ID3DXSprite*, const D3DXMATRIX&) override {}
    bool mousePressed(const QZMouseEvent* event) override;
    bool mouseReleased(const QZMouseEvent* event) override;
    bool mouseDragged(const QZMouseEvent* event) override;

    int getKind() const { return kind_; }
    int getElementId() const { return elementId_; }
    int getAnimationIndex() const { return animationIndex_; }
    const std::string& getElementName() const { return elementName_; }
    const std::string& getSecondName() const { return secondName_; }
    CFrmObject* getFrameObject() const { return object_; }
    void setFrameObject(CFrmObject* object) { object_ = object; }
    void setTexture(IDirect3DTexture9* texture) { texture_ = texture; }
    CObjDrawManager* getDrawManager() const { return manager_; }
    // Whether the renderer shows the pointer-over state.
    virtual bool isHoverable() const { return false; }

protected:
    // Draws source at the offset position in colour; nothing without texture.
    void drawSource(ID3DXSprite* sprite, const D3DXMATRIX& parent, const RECT& source, int dx, int dy, float alpha);
    // The same with another placement than the part's frame object.
    void drawPlaced(ID3DXSprite* sprite, const D3DXMATRIX& parent, const CFrmObject& placed, const RECT& source,
                    float alpha);
    // The part's rectangle moved down to state image state.
    RECT stateSource(int state) const;
    void fireAction(const QZMouseEvent* event);

    CObjDrawManager* manager_;
    CFrmObject* object_;

private:
    int kind_;
    int elementId_;
    int animationIndex_;
    std::string elementName_;
    std::string secondName_;
    RECT source_;
    IDirect3DTexture9* texture_;
    bool selected_ = false;
};

// Drawn as the overlay of the button under the pointer or just released.
class CCursorLabel : public CGuiParts {
public:
    using CGuiParts::CGuiParts;
    virtual void drawAt(ID3DXSprite* sprite, const D3DXMATRIX& parent, int dx, int dy);
};

// Drawn by its button, invisible while the button is not selected.
class CCheckBoxLabel : public CGuiParts {
public:
    using CGuiParts::CGuiParts;
    virtual void drawAt(ID3DXSprite* sprite, const D3DXMATRIX& parent, int dx, int dy, bool ticked, float alpha);
};

// Shows the left fraction of its image.
class CFullGaugeLabel : public CGuiParts {
public:
    CFullGaugeLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                    CObjDrawManager* manager, int number);
    int number() const { return number_; }
    // Clamped to 0..1; true.
    virtual bool setFraction(float fraction);
    virtual float getFraction() const { return fraction_; }
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;

private:
    float fraction_ = 0.5f;
    int number_;
};

// The area in which the mouse wheel drives scroll list `listNumber`.
class CWheelArea : public CGuiParts {
public:
    CWheelArea(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex, CObjDrawManager* manager,
               int listNumber)
        : CGuiParts(texture, object, kind, animationIndex, manager), listNumber_(listNumber) {}
    int listNumber() const { return listNumber_; }

private:
    int listNumber_;
};

}  // namespace QZCommonLib
