#include "commonlib/layout/CGuiParts.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/LayoutPartDraw.h"

#include <algorithm>

namespace QZCommonLib {

CGuiParts::CGuiParts(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                     CObjDrawManager* manager)
    : QZComponent(object->x, object->y, object->source.right - object->source.left,
                  object->source.bottom - object->source.top),
      manager_(manager), object_(object), kind_(kind), elementId_(object->elementId), animationIndex_(animationIndex),
      elementName_(object->elementName), secondName_(object->secondName), source_(object->source),
      texture_(texture) {}

bool CGuiParts::onPress(const QZMouseEvent&) { return false; }
bool CGuiParts::onRelease(const QZMouseEvent&) { return true; }
bool CGuiParts::onDrag(const QZMouseEvent&) { return true; }

void CGuiParts::applyBlendMode(int mode, IDirect3DDevice9* device) { applyPartBlendMode(mode, device); }

void CGuiParts::setPosition(int px, int py) {
    QZComponent::setPosition(px, py);
    object_->x = x;
    object_->y = y;
}

bool CGuiParts::mousePressed(const QZMouseEvent* event) { return visible && onPress(*event); }
bool CGuiParts::mouseReleased(const QZMouseEvent* event) { return visible && onRelease(*event); }

bool CGuiParts::mouseDragged(const QZMouseEvent* event) {
    if (!visible) return false;
    fireAction(event);
    return onDrag(*event);
}

void CGuiParts::fireAction(const QZMouseEvent* event) {
    fireActionPerformed({this, event != nullptr ? static_cast<std::int32_t>(event->modifiers) : 0, event});
}

RECT CGuiParts::stateSource(int state) const {
    RECT r = source_;
    const int down = state * object_->stateStep;
    r.top += down;
    r.bottom += down;
    return r;
}

void CGuiParts::drawSource(ID3DXSprite* sprite, const D3DXMATRIX& parent, const RECT& source, int dx, int dy,
                           float alpha) {
    if (texture_ == nullptr) return;
    drawPartSprite(sprite, texture_, *object_, source, object_->x + dx, object_->y + dy,
                   partColour(color, object_->colourFactor, object_->alphaFactor, alpha), parent);
}

void CGuiParts::drawPlaced(ID3DXSprite* sprite, const D3DXMATRIX& parent, const CFrmObject& placed,
                           const RECT& source, float alpha) {
    if (texture_ == nullptr) return;
    drawPartSprite(sprite, texture_, placed, source, placed.x, placed.y,
                   partColour(color, placed.colourFactor, placed.alphaFactor, alpha), parent);
}

void CGuiParts::drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) {
    QZComponent::setPosition(object_->x, object_->y);
    drawSource(sprite, parent, stateSource(state), 0, 0, alpha);
}

void CCursorLabel::drawAt(ID3DXSprite* sprite, const D3DXMATRIX& parent, int dx, int dy) {
    drawSource(sprite, parent, stateSource(0), dx, dy, 1.0f);
}

void CCheckBoxLabel::drawAt(ID3DXSprite* sprite, const D3DXMATRIX& parent, int dx, int dy, bool ticked, float alpha) {
    drawSource(sprite, parent, stateSource(0), dx, dy, ticked ? alpha : 0.0f);
}

CFullGaugeLabel::CFullGaugeLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                                 CObjDrawManager* manager, int number)
    : CGuiParts(texture, object, kind, animationIndex, manager), number_(number) {}

bool CFullGaugeLabel::setFraction(float fraction) {
    fraction_ = std::clamp(fraction, 0.0f, 1.0f);
    return true;
}

void CFullGaugeLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) {
    QZComponent::setPosition(object_->x, object_->y);
    RECT source = stateSource(state);
    source.right = source.left + static_cast<LONG>(static_cast<float>(source.right - source.left) * fraction_);
    drawSource(sprite, parent, source, 0, 0, alpha);
}

}  // namespace QZCommonLib
