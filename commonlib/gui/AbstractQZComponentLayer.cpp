#include "commonlib/gui/AbstractQZComponentLayer.h"

#include <algorithm>

namespace QZCommonLib {

AbstractQZComponentLayer::AbstractQZComponentLayer() { QZComponent::capture_ = nullptr; }

QZComponent* AbstractQZComponentLayer::componentAt(const QZMouseEvent* event) {
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        if ((*it)->visible && (*it)->hitTest(event->x, event->y)) return *it;
    }
    return nullptr;
}

void AbstractQZComponentLayer::addComponent(QZComponent* component) {
    // Added again after a removal in the same dispatch: it stays.
    pendingRemovals_.erase(std::remove(pendingRemovals_.begin(), pendingRemovals_.end(), component),
                           pendingRemovals_.end());
    if (std::find(components_.begin(), components_.end(), component) == components_.end())
        components_.push_back(component);
}

void AbstractQZComponentLayer::removeComponent(QZComponent* component) {
    if (component == nullptr) return;
    pendingRemovals_.push_back(component);
    if (!dispatching_) applyRemovals();
}

HRESULT AbstractQZComponentLayer::drawComponents(ID3DXSprite* sprite) {
    HRESULT result = sprite->Begin(D3DXSPRITE_ALPHABLEND);
    if (FAILED(result)) return result;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sprite->SetTransform(&identity);
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->visible) components_[i]->draw(sprite, identity);
    }
    return sprite->End();
}

bool AbstractQZComponentLayer::holdsCapture(QZComponent* component) const {
    QZComponent* holder = QZComponent::captureHolder();
    return holder != nullptr && (component == holder || component->contains(holder));
}

void AbstractQZComponentLayer::applyRemovals() {
    for (QZComponent* component : pendingRemovals_) {
        auto it = std::find(components_.begin(), components_.end(), component);
        if (it == components_.end()) continue;
        QZComponent* focus = QZComponent::focus();
        if (focus != nullptr && (focus == component || component->contains(focus))) {
            focus->fireFocusLost();
            QZComponent::clearFocus();
        }
        components_.erase(it);
    }
    pendingRemovals_.clear();
}

bool AbstractQZComponentLayer::dispatchMousePressed(const QZMouseEvent* event, bool* handled) {
    *handled = false;
    dispatching_ = true;
    QZComponent* target = componentAt(event);
    bool called = false, taken = false;
    if (target != nullptr && target->visible && target->inputEnabled) {
        *handled = true;
        // A held-button repeat belongs to the capture holder's branch only.
        if (event->kind != 4 || holdsCapture(target)) {
            called = true;
            taken = target->mousePressed(event);
        }
    }
    dispatching_ = false;
    applyRemovals();
    pressInProgress_ = called;
    return taken;
}

bool AbstractQZComponentLayer::dispatchMouseReleased(const QZMouseEvent* event, bool* handled) {
    *handled = false;
    if (!pressInProgress_) {
        QZComponent* under = componentAt(event);
        *handled = under != nullptr && under->inputEnabled;
        return false;
    }
    dispatching_ = true;
    QZComponent* target = componentAt(event);
    bool taken = false;
    if (target != nullptr && target->inputEnabled) {
        *handled = true;
        taken = target->mouseReleased(event);
    }
    dispatching_ = false;
    applyRemovals();
    pressInProgress_ = false;
    return taken;
}

bool AbstractQZComponentLayer::dispatchMouseMoved(const QZMouseEvent* event, bool* handled) {
    QZMouseEvent copy = *event;
    dispatching_ = true;
    *handled = false;
    bool taken = false;
    if (pressInProgress_) {
        copy.kind = 5;
        if (QZComponent::captureHolder() != nullptr) {
            for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
                if (holdsCapture(*it)) {
                    (*it)->mouseDragged(&copy);
                    break;
                }
            }
        }
        taken = true;
    } else {
        copy.kind = 6;
        QZComponent* target = componentAt(&copy);
        if (target != nullptr && target->visible && target->inputEnabled) {
            *handled = true;
            taken = target->mouseMoved(&copy);
        }
    }
    dispatching_ = false;
    applyRemovals();
    return taken;
}

}  // namespace QZCommonLib
