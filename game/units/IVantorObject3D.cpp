/*
 * Chooses which of the two stored key frames poses a node.
 */
#include "game/units/IVantorObject3D.h"

#include "commonlib/models/LinkedMesh.h"

int32_t IVantorObject3D::frame(const QZCommonLib::LinkedMesh* node) {
    return frameFor(node, lowerFrame_.load(), upperFrame_.load());
}

// With lower 320 and upper 4800, a marked node gets 4800; a null or unmarked one gets 320.
int32_t IVantorObject3D::frameFor(const QZCommonLib::LinkedMesh* node, int32_t lowerFrame, int32_t upperFrame) {
    return node != nullptr && node->attribute() != 0 && upperFrame != 0 ? upperFrame : lowerFrame;
}
