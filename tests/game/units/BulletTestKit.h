// What the bullet tests share: a shooter that keeps every shot result it is
// told, lookups in what a bullet added to the list, and the effect scene
// with pictures of one colour in an effect set, emptied again afterwards.
#pragma once

#include "tests/game/3DEffect/EffectScene.h"
#include "tests/game/3DEffect/HitArt.h"
#include "tests/support/GameDoubles.h"

#include <memory>
#include <vector>

class RecordingShooter : public FakeCommandUnit {
public:
    using FakeCommandUnit::FakeCommandUnit;
    void setLastShotResult(int32_t code) override { results.push_back(code); }
    std::vector<int32_t> results;
};

template <class T>
int countOf(const std::vector<QZCommonLib::AutonomousObject*>& objects) {
    int n = 0;
    for (QZCommonLib::AutonomousObject* o : objects) n += dynamic_cast<T*>(o) != nullptr;
    return n;
}

template <class T>
T* firstOf(const std::vector<QZCommonLib::AutonomousObject*>& objects) {
    for (QZCommonLib::AutonomousObject* o : objects)
        if (auto* t = dynamic_cast<T*>(o)) return t;
    return nullptr;
}

class BulletDrawScene : public EffectScene {
protected:
    void TearDown() override {
        HitArt::store().releaseAll();
        EffectScene::TearDown();
    }
    // entries pictures of one colour in the set.
    void fillSet(EffectTextureSet& set, size_t entries, D3DCOLOR colour) {
        HitArt::fill(set, entries, [this, colour](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [colour](UINT, UINT) { return colour; }));
        });
    }
};
