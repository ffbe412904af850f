// Snow: white point sprites drifting down at 5 to 30 units a second, each
// flake changing its sideways drift every second.
#pragma once

#include "commonlib/3Denv/IWeatherEffect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QZCommonLib {

class Texture;

// The flake texture, used only when it is a loose file on disk.
extern const char* const snowTexturePath;

class CEffectSnow : public IWeatherEffect {
public:
    struct Flake {
        float x, y, z;
        uint32_t colour;
        float driftX, fallSpeed, driftZ;
        float age;  // seconds since the drift last changed
    };
    static_assert(sizeof(Flake) == 32);

    // intensity is clamped to 0..100: 100 flakes per unit, falling at
    // intensity / 4 + 5 units a second.
    CEffectSnow(HeightMap* terrain, AbstractCamera* camera, int intensity);
    ~CEffectSnow() override;

    void update(float seconds) override;
    void draw() override;
    void load() override;

    const std::vector<Flake>& flakes() const { return flakes_; }
    float fallSpeed() const { return fallSpeed_; }
    bool hasTexture() const { return texture_ != nullptr; }

protected:
    const void* particles() const override { return flakes_.data(); }
    UINT recordBytes() const override { return sizeof(Flake); }
    void beginStates(IDirect3DDevice9* device) override;
    void endStates(IDirect3DDevice9* device) override;

private:
    // (0.1 x (R(10) - 5) + 1) x the effect's fall speed.
    float flakeSpeed();

    std::vector<Flake> flakes_;
    std::unique_ptr<Texture> texture_;
    float fallSpeed_;
};

}  // namespace QZCommonLib
