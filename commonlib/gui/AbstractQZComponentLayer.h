// A top-level list of widgets: the framework's own and every scene's. Mouse
// events are offered to the components from the last to the first (later
// components lie on top); the list does not own its components.
#pragma once

#include "commonlib/gui/QZComponent.h"
#include "commonlib/gui/QZMouseEvent.h"

#include <d3dx9core.h>

#include <vector>

namespace QZCommonLib {

class AbstractQZComponentLayer {
public:
    // Resets the process-wide capture.
    AbstractQZComponentLayer();
    virtual ~AbstractQZComponentLayer() = default;
    AbstractQZComponentLayer(const AbstractQZComponentLayer&) = delete;
    AbstractQZComponentLayer& operator=(const AbstractQZComponentLayer&) = delete;

    // The last visible component whose hit test holds at the event's point.
    virtual QZComponent* componentAt(const QZMouseEvent* event);

    // Appends the component unless it is already listed.
    void addComponent(QZComponent* component);
    // Queues a non-null component for removal, applied at once when no
    // dispatch runs, else when the running dispatch ends (so a handler may
    // remove its own component). The focus inside it is cleared.
    void removeComponent(QZComponent* component);

    // Begins the sprite alpha blended, draws the visible components from the
    // first to the last (later ones on top) and returns End's result.
    HRESULT drawComponents(ID3DXSprite* sprite);

    // Each returns whether a component consumed the event; handled tells
    // whether a component of this layer lay under the cursor. A press that
    // reached a handler starts a press in progress that lasts to the next
    // release: meanwhile moves are drags that only the capture holder's
    // branch sees, reported as consumed.
    bool dispatchMousePressed(const QZMouseEvent* event, bool* handled);
    bool dispatchMouseReleased(const QZMouseEvent* event, bool* handled);
    bool dispatchMouseMoved(const QZMouseEvent* event, bool* handled);

private:
    bool holdsCapture(QZComponent* component) const;
    void applyRemovals();

    std::vector<QZComponent*> components_;
    std::vector<QZComponent*> pendingRemovals_;
    bool dispatching_ = false;
    bool pressInProgress_ = false;
};

}  // namespace QZCommonLib
