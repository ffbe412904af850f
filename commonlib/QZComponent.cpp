/*
 * Provides the default behaviour of a rectangular GUI element: placement, a plain background, hit
 * testing and input handlers that mostly decline. Drawing goes from draw, which sets the sprite's
 * transform, to drawSelf, which fills the rectangle. Focus and capture are static pointers shared
 * by all components, so setting either replaces the previous holder.
 */
#include "commonlib/QZComponent.h"

#include "commonlib/AbstractDX9Wrapper.h"

namespace QZCommonLib {

QZComponent* QZComponent::focus_ = nullptr;
QZComponent* QZComponent::capture_ = nullptr;

QZComponent::QZComponent(int x, int y, int width, int height)
    : width(width), height(height), x(static_cast<std::int16_t>(x)), y(static_cast<std::int16_t>(y)) {}

QZComponent::~QZComponent() {
    // Keeps the shared pointer from outliving the focused component.
    if (focus_ == this) focus_ = nullptr;
}

bool QZComponent::hitTest(int px, int py) {
    const int dx = px - x, dy = py - y;
    // The right and bottom edges are outside: x = 10 with width 5 hits 10 to 14.
    return dx >= 0 && dx < width && dy >= 0 && dy < height;
}

bool QZComponent::contains(QZComponent*) { return false; }

void QZComponent::drawSelf(ID3DXSprite* sprite) {
    // A background with zero alpha draws nothing.
    if ((backgroundColor >> 24) == 0) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    D3DXMATRIX kept, stretch, scaled;
    sprite->GetTransform(&kept);
    D3DXMatrixScaling(&stretch, static_cast<float>(width), static_cast<float>(height), 1);
    // The stretch comes first, so it scales the texture but not the component's position.
    D3DXMatrixMultiply(&scaled, &stretch, &kept);
    sprite->SetTransform(&scaled);
    const D3DCOLOR shown =
        active ? backgroundColor : ((backgroundColor >> 1) & 0x7F7F7F) | (backgroundColor & 0xFF000000);
    sprite->Draw(framework->getWhiteTexture(), nullptr, nullptr, nullptr, shown);
    // Put back so that later drawing on this sprite is not stretched.
    sprite->SetTransform(&kept);
}

void QZComponent::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    D3DXMATRIX place, m;
    D3DXMatrixTranslation(&place, x, y, 0);
    D3DXMatrixMultiply(&m, &place, &parent);
    sprite->SetTransform(&m);
    drawSelf(sprite);
}

bool QZComponent::mouseMoved(const QZMouseEvent*) { return true; }

bool QZComponent::mousePressed(const QZMouseEvent*) {
    if (!focusable) return false;
    takeFocus();
    return true;
}

bool QZComponent::mouseReleased(const QZMouseEvent*) { return false; }
bool QZComponent::mouseDragged(const QZMouseEvent*) { return false; }
bool QZComponent::charInput(unsigned char) { return false; }
bool QZComponent::keyInput(int) { return false; }

void QZComponent::capture() { capture_ = this; }
void QZComponent::releaseCapture() { capture_ = nullptr; }

void QZComponent::takeFocus() { focus_ = this; }

}  // namespace QZCommonLib
