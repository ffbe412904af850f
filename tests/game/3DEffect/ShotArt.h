// The art of the muzzle effects and ground impacts in the effect store, as a
// test sets it up: the fire and smoke sets and the four muzzle tables, and
// the four ground sets with their tables, each set with as many entries as
// asked (a given texture each, or none). Every table lasts a known time.
// The store and the muzzle share resource are left empty afterwards.
#pragma once

#include "HitArt.h"

#include "game/3DEffect/MuzzleShareResource.h"

#include <array>
#include <memory>

class ShotArt {
public:
    // Each table's length in seconds.
    static constexpr float kFireLength = 0.3f, kGraySmokeLength = 1.2f, kWhiteSmokeLength = 1.5f;
    static constexpr float kGroundLength = 0.8f;
    // Entries the effects use: fire 0..9, smoke 0..5, ground 4, 5, 4, 5.
    static constexpr std::array<size_t, 4> kFullGround = {4, 5, 4, 5};

    explicit ShotArt(size_t fireEntries = 10, size_t smokeEntries = 6, std::array<size_t, 4> ground = kFullGround,
                     const HitArt::Picture& picture = nullptr) {
        PowderMagazine& store = HitArt::store();
        HitArt::fill(store.fireTextures, fireEntries, picture);
        HitArt::fill(store.smokeTextures, smokeEntries, picture);
        store.muzzleFire08Frames = {{0, kFireLength, 1, 1}};
        store.muzzleFire09Frames = {{0, kFireLength / 2, 1, 1}, {1, kFireLength / 2, 0.5f, 1}};
        store.bazGraySmokeFrames = {{0, kGraySmokeLength, 0.8f, 0}};
        store.bazWhiteSmokeFrames = {{0, kWhiteSmokeLength / 2, 1, 0}, {1, kWhiteSmokeLength / 2, 0.5f, 0}};
        store.groundTextures.clear();
        for (int kind = 0; kind < 4; ++kind) {
            store.groundTextures.push_back(std::make_unique<EffectTextureSet>("ground" + std::to_string(kind)));
            HitArt::fill(*store.groundTextures.back(), ground[static_cast<size_t>(kind)], picture);
            auto& variants = store.groundAnimations[kind];
            variants = std::make_unique<std::map<int, UvAnimationFrameList>>();
            for (int variant = 0; variant <= 4; ++variant)
                (*variants)[variant] = {{0, kGroundLength / 2, 1, -1}, {0, kGroundLength / 2, 0.3f, -1}};
        }
    }
    ~ShotArt() {
        MuzzleShareResource::getInstance()->unload();
        HitArt::store().releaseAll();
    }
    ShotArt(const ShotArt&) = delete;
    ShotArt& operator=(const ShotArt&) = delete;
};
