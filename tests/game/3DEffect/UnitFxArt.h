// The art of the slash hits and unit explosions in the effect store, as a
// test sets it up: the saber, heat, unit explosion and 2D explosion sets, each
// entry its own opaque white picture (or none without a device), and their
// frame tables with known lengths. The store and the explosion resource are
// left empty again afterwards.
#pragma once

#include "HitArt.h"

#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"

class UnitFxArt {
public:
    // Lengths: saber streak 0.2 s, energy 0.15 s, plasma 0.3 s, explosions
    // 0.4 s; heat particles 0.3 s, sparks 0.25 s, streaks 0.2 s; unit
    // explosion fire 0.6 s, core 0.5 s; the 2D square 1 s over two cells.
    explicit UnitFxArt(const HitArt::Picture& picture = nullptr) {
        PowderMagazine& s = store();
        HitArt::fill(s.saberTextures, 8, picture);
        HitArt::fill(s.heatTextures, 5, picture);
        HitArt::fill(s.unitexpTextures, 2, picture);
        HitArt::fill(s.minibomTextures, 1, picture);
        s.saberSlashFrames = {{0, 0.2f, -1, -1}};
        s.saberHibanaFrames = {{0, 0.15f, -1, -1}};
        s.saberPlasmaFrames = {{0, 0.3f, -1, -1}};
        s.saberExplosionFrames = {{0, 0.2f, -1, -1}, {17, 0.2f, -1, -1}};
        s.heat02Frames = {{0, 0.3f, -1, -1}};
        s.heat03Frames = {{0, 0.25f, -1, -1}};
        s.heat04Frames = {{0, 0.2f, -1, -1}};
        s.heat00Frames = {{0, 0.4f, -1, -1}};
        s.unitexp00Frames = {{0, 0.3f, -1, -1}, {1, 0.3f, -1, -1}};
        s.unitexp01Frames = {{0, 0.25f, -1, -1}, {1, 0.25f, -1, -1}};
        s.battleMode2dExpFrames = {{0, 0.5f, -1, -1}, {1, 0.5f, -1, -1}};
    }
    ~UnitFxArt() {
        UnitExplosionResource::getInstance()->release();
        store().releaseAll();
    }
    UnitFxArt(const UnitFxArt&) = delete;
    UnitFxArt& operator=(const UnitFxArt&) = delete;

    static PowderMagazine& store() { return *PowderMagazine::getInstance(); }
};
