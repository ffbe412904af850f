// The effect scene with the shot art of ShotArt, every entry one picture of
// a colour; the art goes before the device.
#pragma once

#include "EffectScene.h"
#include "ShotArt.h"

#include <memory>

class ShotScene : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        art = std::make_unique<ShotArt>(10, 6, ShotArt::kFullGround, [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [this](UINT, UINT) { return colour; }));
        });
    }
    void TearDown() override {
        art.reset();
        EffectScene::TearDown();
    }

    // Of the pictures, read as each is made.
    D3DCOLOR colour = kWhite;
    std::unique_ptr<ShotArt> art;
};
