#include "commonlib/gui/QZComponent.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/IFocusChangeListener.h"

namespace QZCommonLib {

QZComponent* QZComponent::focus_ = nullptr;
QZComponent* QZComponent::capture_ = nullptr;

QZComponent::QZComponent(int x, int y, int width, int height)
    : width(width), height(height), x(static_cast<std::int16_t>(x)), y(static_cast<std::int16_t>(y)) {}

QZComponent::~QZComponent() {
    if (focus_ == this) focus_ = nullptr;
    // A dead holder would otherwise receive the drags of the press in progress.
    if (capture_ == this) capture_ = nullptr;
}

void QZComponent::setSize(double w, double h) { setSize(static_cast<int>(w), static_cast<int>(h)); }
void QZComponent::setSize(float w, float h) { setSize(static_cast<int>(w), static_cast<int>(h)); }
void QZComponent::setSize(const QZSize& size) {
    width = size.width;
    height = size.height;
}
void QZComponent::setSize(int w, int h) {
    width = w;
    height = h;
}
QZSize QZComponent::getSize() { return {width, height}; }

void QZComponent::setPosition(double px, double py) { setPosition(static_cast<int>(px), static_cast<int>(py)); }
void QZComponent::setPosition(float px, float py) { setPosition(static_cast<int>(px), static_cast<int>(py)); }
void QZComponent::setPosition(const QZPosition& position) {
    x = position.x;
    y = position.y;
}
void QZComponent::setPosition(int px, int py) {
    x = static_cast<std::int16_t>(px);
    y = static_cast<std::int16_t>(py);
}
QZPosition QZComponent::getPosition() { return {x, y}; }

bool QZComponent::hitTest(double px, double py) { return hitTest(static_cast<int>(px), static_cast<int>(py)); }
bool QZComponent::hitTest(float px, float py) { return hitTest(static_cast<int>(px), static_cast<int>(py)); }
bool QZComponent::hitTest(int px, int py) {
    const QZPosition at = getPosition();
    const QZSize size = getSize();
    const int dx = px - at.x, dy = py - at.y;
    return dx >= 0 && dx < size.width && dy >= 0 && dy < size.height;
}

bool QZComponent::contains(QZComponent*) { return false; }

void QZComponent::drawSelf(ID3DXSprite* sprite) {
    if ((backgroundColor >> 24) == 0) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    D3DXMATRIX kept, stretch, scaled;
    sprite->GetTransform(&kept);
    D3DXMatrixScaling(&stretch, static_cast<float>(width), static_cast<float>(height), 1);
    D3DXMatrixMultiply(&scaled, &stretch, &kept);
    sprite->SetTransform(&scaled);
    const D3DCOLOR shown =
        active ? backgroundColor : ((backgroundColor >> 1) & 0x7F7F7F) | (backgroundColor & 0xFF000000);
    sprite->Draw(framework->getWhiteTexture(), nullptr, nullptr, nullptr, shown);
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

void QZComponent::setActive(bool on) { active = focusable = on; }

void QZComponent::takeFocus() {
    if (focus_ != nullptr && focus_ != this) focus_->fireFocusLost();
    focus_ = this;
    fireFocusGained();
}

void QZComponent::addFocusChangeListener(IFocusChangeListener* listener) { focusListeners_.insert(listener); }
void QZComponent::fireFocusLost() { fireFocusChanged(true); }
void QZComponent::fireFocusGained() { fireFocusChanged(false); }

void QZComponent::fireFocusChanged(bool lost) {
    focusListeners_.forEach([&](IFocusChangeListener* listener) { listener->focusChanged(this, lost); });
}

}  // namespace QZCommonLib
