// The base of every 2D widget: a rectangle in its parent's coordinates that
// may take the keyboard focus and the mouse capture. The focus and the
// capture are single process-wide pointers; everything here runs on the main
// thread, inside the message loop.
#pragma once

#include "commonlib/base/ListenerSet.h"
#include "commonlib/gui/QZMouseEvent.h"

#include <d3dx9core.h>

#include <cstdint>

namespace QZCommonLib {

class IFocusChangeListener;

struct QZSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct QZPosition {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

class QZComponent {
public:
    QZComponent() = default;
    QZComponent(int x, int y, int width, int height);
    // Clears the focus and the capture when this component holds them.
    virtual ~QZComponent();
    QZComponent(const QZComponent&) = delete;
    QZComponent& operator=(const QZComponent&) = delete;

    // ---------------------------------------------------------------- place

    // The fractional forms truncate toward zero and go through the int forms.
    virtual void setSize(double w, double h);
    virtual void setSize(float w, float h);
    virtual void setSize(const QZSize& size);
    virtual void setSize(int w, int h);
    virtual QZSize getSize();
    virtual void setPosition(double x, double y);
    virtual void setPosition(float x, float y);
    virtual void setPosition(const QZPosition& position);
    // Stored as 16-bit coordinates.
    virtual void setPosition(int x, int y);
    virtual QZPosition getPosition();

    // True when the point (in the parent's coordinates) lies inside, as
    // getPosition and getSize tell.
    virtual bool hitTest(double x, double y);
    virtual bool hitTest(float x, float y);
    virtual bool hitTest(int x, int y);
    // Whether the component lies somewhere inside this one; false for a leaf.
    virtual bool contains(QZComponent* component);

    // ---------------------------------------------------------------- drawing

    // The background: the framework's white texture stretched over the
    // component in the background colour (halved RGB when not active);
    // nothing when that colour's alpha is 0.
    virtual void drawSelf(ID3DXSprite* sprite);
    // Sets the sprite transform to translation(x, y) times parent, then
    // drawSelf.
    virtual void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent);

    // ---------------------------------------------------------------- input

    // Each handler returns whether it consumed the event.
    virtual bool mouseMoved(const QZMouseEvent* event);
    // A focusable component takes the focus and consumes the press.
    virtual bool mousePressed(const QZMouseEvent* event);
    virtual bool mouseReleased(const QZMouseEvent* event);
    virtual bool mouseDragged(const QZMouseEvent* event);
    // A character byte (cp932) from the window or the IME, 13 given as 10.
    virtual bool charInput(unsigned char character);
    // Edit keys: 0 Up, 1 Down, 2 Left, 3 Right, 6 Insert, 7 Delete, 8 Home, 9 End.
    virtual bool keyInput(int code);

    // capture = this; releaseCapture clears it whoever holds it.
    virtual void capture();
    virtual void releaseCapture();
    // Sets active and focusable together.
    virtual void setActive(bool on);

    // ---------------------------------------------------------------- focus

    // The previous holder fires focus lost; this one then fires focus gained,
    // also when it already had the focus.
    void takeFocus();
    bool hasFocus() const { return focus_ == this; }
    // Each listener is held once; told with this component and lost.
    void addFocusChangeListener(IFocusChangeListener* listener);
    void fireFocusLost();
    void fireFocusGained();

    // The component that gets characters and edit keys, or null.
    static QZComponent* focus() { return focus_; }
    static void clearFocus() { focus_ = nullptr; }
    // The component that gets drags and held-button repeats, or null.
    static QZComponent* captureHolder() { return capture_; }

    std::int32_t width = 0, height = 0;
    std::int16_t x = 0, y = 0;
    bool focusable = false;
    bool visible = true;
    bool inputEnabled = true;
    bool active = true;
    D3DCOLOR backgroundColor = 0;
    D3DCOLOR color = 0xFFFFFFFF;

private:
    void fireFocusChanged(bool lost);

    ListenerSet<IFocusChangeListener> focusListeners_;

    friend class AbstractQZComponentLayer;  // a new layer starts with no capture
    static QZComponent* focus_;
    static QZComponent* capture_;
};

}  // namespace QZCommonLib
