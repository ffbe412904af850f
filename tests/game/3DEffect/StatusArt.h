// The art of the status visuals and the item parts in the effect store, as a
// test sets it up: the avoid, defence, attack, move and hit sets and the
// eleven item kinds, each at the size the effects index (every entry its own
// picture, or none without a device), and every item kind's frame tables
// (variants 0 and 1) with a known length. The store is left empty again
// afterwards.
#pragma once

#include "HitArt.h"

#include "game/3DEffect/PowderMagazine.h"

#include <map>
#include <memory>

class StatusArt {
public:
    // Every item flip-book lasts itemLength seconds over two frames of
    // frameAlpha (-1: the part's own opacity).
    explicit StatusArt(const HitArt::Picture& picture = nullptr, float itemLength = 1, float frameAlpha = -1) {
        PowderMagazine& s = store();
        HitArt::fill(s.avoidTextures, 3, picture);
        HitArt::fill(s.defenseTextures, 1, picture);
        HitArt::fill(s.attackTextures, 8, picture);
        HitArt::fill(s.moveTextures, 4, picture);
        HitArt::fill(s.hitTextures, 2, picture);
        s.itemTextures.clear();
        for (int kind = 0; kind < 11; ++kind) {
            s.itemTextures.push_back(std::make_unique<EffectTextureSet>("item"));
            HitArt::fill(*s.itemTextures.back(), 3, picture);
        }
        const UvAnimationFrameList frames = {{0, itemLength / 2, frameAlpha, -1}, {1, itemLength / 2, frameAlpha, -1}};
        for (int kind = 0; kind < 11; ++kind) {
            auto variants = std::make_unique<std::map<int, UvAnimationFrameList>>();
            (*variants)[0] = frames;
            (*variants)[1] = frames;
            (*variants)[2] = frames;
            s.itemAnimations[kind] = std::move(variants);
        }
    }
    ~StatusArt() { store().releaseAll(); }
    StatusArt(const StatusArt&) = delete;
    StatusArt& operator=(const StatusArt&) = delete;

    static PowderMagazine& store() { return *PowderMagazine::getInstance(); }
};
