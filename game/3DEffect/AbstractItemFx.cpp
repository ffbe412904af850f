/*
 * Collects a part's flip-books in one owning list and keeps a single flag that a missing picture
 * sets and nothing here clears. Two free functions supply directions, towards the viewer or along
 * a heading.
 */
#include "game/3DEffect/AbstractItemFx.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectTextureSet.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <cmath>

AbstractItemFx::AbstractItemFx() = default;

AbstractItemFx::~AbstractItemFx() = default;

// Ownership is taken before the sheets are checked, so a flip-book without pictures is still freed
// with the part.
UvAnimation* AbstractItemFx::own(UvAnimation* animation) {
    if (animation == nullptr) animation = new UvAnimation;
    animations.emplace_back(animation);
    const UvAnimation* owned = animation;
    if (owned->sheets().empty()) pictureMissing = true;
    for (const UvAnimationSheet& sheet : owned->sheets()) pictureMissing = pictureMissing || sheet.texture == nullptr;
    return animation;
}

UvAnimation* AbstractItemFx::newAnimation() {
    // The returned pointer survives growth of the vector, since only the unique_ptr moves.
    animations.push_back(std::make_unique<UvAnimation>());
    return animations.back().get();
}

void AbstractItemFx::addSquareSheet(UvAnimation& animation, const EffectTextureSet& set, size_t entry,
                                    int32_t cells, bool swap) {
    IDirect3DTexture9* texture = set.texture(entry);
    if (texture == nullptr) pictureMissing = true;
    animation.addSheet(texture, cells, swap);
}

void AbstractItemFx::finish() {
    finished = true;
    liveness_.end();
}

D3DXVECTOR3 towardsCameraFrom(const ICommandUnit* unit) {
    // Without a unit, the direction starts from the world origin.
    D3DXVECTOR3 c = viewerEye() - (unit != nullptr ? unit->position : D3DXVECTOR3(0, 0, 0));
    QZCommonLib::normalizeSafe(&c);
    return c;
}

// Yields (sin heading, 0, cos heading), so pi/2 gives (1, 0, 0).
D3DXVECTOR3 headingDirection(float heading) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, heading);
    const D3DXVECTOR3 ahead(0, 0, 1);
    D3DXVECTOR3 h;
    D3DXVec3TransformNormal(&h, &ahead, &turn);
    return h;
}
