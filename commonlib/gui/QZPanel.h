// A container of widgets: owns its children, draws them over its background
// with its own matrix, and hands them presses, moves and drags in its local
// coordinates. Its size follows the children it is given.
#pragma once

#include "commonlib/gui/QZComponent.h"

#include <vector>

namespace QZCommonLib {

class QZPanel : public QZComponent {
public:
    QZPanel() = default;
    QZPanel(int x, int y);
    // Deletes every child.
    ~QZPanel() override;

    using QZComponent::setSize;
    // The size follows the children: these do nothing.
    void setSize(const QZSize& size) override;
    void setSize(int w, int h) override;

    using QZComponent::hitTest;
    // With hitByChildren only the children's rectangles count.
    bool hitTest(int x, int y) override;
    bool contains(QZComponent* component) override;
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    bool mouseMoved(const QZMouseEvent* event) override;
    // A hit child gets the press unless another component holds the capture.
    bool mousePressed(const QZMouseEvent* event) override;
    // Only a direct child that holds the capture gets the drag.
    bool mouseDragged(const QZMouseEvent* event) override;

    // Appends a child (taking ownership) and grows to hold it; a child
    // already there is ignored.
    virtual void add(QZComponent* child);
    // Takes the child out (not deleted) and shrinks to the rest.
    virtual void remove(QZComponent* child);

    const std::vector<QZComponent*>& children() const { return children_; }

    bool hitByChildren = false;

private:
    QZMouseEvent localEvent(const QZMouseEvent* event) const;

    std::vector<QZComponent*> children_;
};

}  // namespace QZCommonLib
