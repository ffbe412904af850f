/*
 * Passes drawing and mouse events down to the children, shifted into the panel's own coordinates.
 * Children are drawn in the order they were added but asked about hits and events in reverse, so
 * the one painted last gets the first chance, and a handler that returns false lets the next one
 * try. The size fields are written by add and remove directly, since setSize has no effect here.
 */
#include "commonlib/gui/QZPanel.h"

#include <algorithm>

namespace QZCommonLib {

QZPanel::QZPanel(int px, int py) : QZComponent(px, py, 0, 0) {}

// Children must be created with new and belong to one panel only, or they would be deleted twice.
QZPanel::~QZPanel() {
    for (QZComponent* child : children_) delete child;
}

void QZPanel::setSize(const QZSize&) {}
void QZPanel::setSize(int, int) {}

QZMouseEvent QZPanel::localEvent(const QZMouseEvent* event) const {
    QZMouseEvent local = *event;
    local.x -= x;
    local.y -= y;
    return local;
}

bool QZPanel::hitTest(int px, int py) {
    if (!hitByChildren) return QZComponent::hitTest(px, py);
    const int lx = px - x, ly = py - y;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->hitTest(lx, ly)) return true;
    }
    return false;
}

bool QZPanel::contains(QZComponent* component) {
    for (QZComponent* child : children_) {
        // The direct comparison is needed because a leaf's contains is false even for itself.
        if (child == component || child->contains(component)) return true;
    }
    return false;
}

void QZPanel::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    QZComponent::draw(sprite, parent);
    D3DXMATRIX place, m;
    D3DXMatrixTranslation(&place, x, y, 0);
    // A child at (10, 5) in a panel at (100, 50) lands at (110, 55) in the parent's coordinates.
    D3DXMatrixMultiply(&m, &place, &parent);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->visible) children_[i]->draw(sprite, m);
    }
}

bool QZPanel::mouseMoved(const QZMouseEvent* event) {
    const QZMouseEvent local = localEvent(event);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->hitTest(local.x, local.y) && (*it)->mouseMoved(&local)) return true;
    }
    return false;
}

bool QZPanel::mousePressed(const QZMouseEvent* event) {
    const QZMouseEvent local = localEvent(event);
    QZComponent* holder = captureHolder();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (!(*it)->hitTest(local.x, local.y)) continue;
        if (holder != nullptr && holder != *it) continue;
        if ((*it)->mousePressed(&local)) return true;
    }
    return false;
}

bool QZPanel::mouseDragged(const QZMouseEvent* event) {
    const QZMouseEvent local = localEvent(event);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        // There is no hit test, so the holder keeps getting drags after the pointer has left its
        // rectangle.
        if (*it == captureHolder() && (*it)->mouseDragged(&local)) return true;
    }
    return false;
}

void QZPanel::add(QZComponent* child) {
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    children_.push_back(child);
    width = std::max(width, child->x + child->width);
    height = std::max(height, child->y + child->height);
}

void QZPanel::remove(QZComponent* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // Taking maxima can only grow the size, so it is rebuilt from 0 over the remaining children.
    width = height = 0;
    for (QZComponent* rest : children_) {
        width = std::max(width, rest->x + rest->width);
        height = std::max(height, rest->y + rest->height);
    }
}

}  // namespace QZCommonLib
