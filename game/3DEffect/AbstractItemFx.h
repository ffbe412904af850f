// The base of the item visual parts: self-updating objects of the battle's
// object list that play out by themselves, built by the item effects. A part
// owns the flip-books it is given or makes. A part whose picture is missing
// from the effect store draws nothing and still ends on its own clock.
//
// update runs on the thread that updates the part's list (the scenario's);
// onSnapshot copies, under the list's update lock, what the draws read on the
// main thread. Nothing here takes a lock of its own.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PartLiveness.h"

#include <d3dx9math.h>

#include <memory>
#include <vector>

class EffectTextureSet;
class ICommandUnit;
class UvAnimation;

class AbstractItemFx : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    ~AbstractItemFx() override;

    bool isListOwned() const override { return true; }
    bool isFinished() const override { return finished; }
    void draw() override {}

    // Leads here until the update that finishes the part.
    std::weak_ptr<AbstractItemFx> handle() const { return liveness_.handle(); }

protected:
    AbstractItemFx();

    // Takes a flip-book made by the item effect; one without sheets or with a
    // sheet whose picture is missing marks the part as drawing nothing. A
    // null one is replaced by an empty flip-book.
    UvAnimation* own(UvAnimation* animation);
    // A new, empty flip-book the part owns and fills.
    UvAnimation* newAnimation();
    // Appends set's entry as a square sheet; a missing picture marks the part
    // as drawing nothing.
    void addSquareSheet(UvAnimation& animation, const EffectTextureSet& set, size_t entry, int32_t cells, bool swap);
    // Sets finished and ends the part's liveness.
    void finish();

    bool finished = false;
    float elapsed = 0;
    // Set when a picture the part needs is missing.
    bool pictureMissing = false;
    std::vector<std::unique_ptr<UvAnimation>> animations;

private:
    PartLiveness<AbstractItemFx> liveness_{this};
};

// The unit vector from the unit's logic position to the camera's eye (a
// length of 1e-6 or less counts as 1): the item parts pull their shapes
// towards the viewer.
D3DXVECTOR3 towardsCameraFrom(const ICommandUnit* unit);
// (0, 0, 1) turned about the vertical axis by the heading (radians).
D3DXVECTOR3 headingDirection(float heading);
