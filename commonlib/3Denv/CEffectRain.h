// Rain: short streaks falling at 300 units a second, drawn as lines that fade
// from their lower end up.
#pragma once

#include "commonlib/3Denv/IWeatherEffect.h"

#include <cstdint>
#include <vector>

namespace QZCommonLib {

class CEffectRain : public IWeatherEffect {
public:
    // Two per streak: the lower end, then the upper end 50 units above it,
    // set back by the drift.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float driftX, driftY, driftZ;
    };
    static_assert(sizeof(Vertex) == 28);
    static constexpr uint32_t kLowerColour = 0x3399B2CC;
    static constexpr uint32_t kUpperColour = 0x0099B2CC;

    // intensity is clamped to 0..100: 200 streaks per unit.
    CEffectRain(HeightMap* terrain, AbstractCamera* camera, int intensity);

    void update(float seconds) override;
    void draw() override;
    void load() override;

    const std::vector<Vertex>& vertices() const { return vertices_; }

protected:
    const void* particles() const override { return vertices_.data(); }
    UINT recordBytes() const override { return 2 * sizeof(Vertex); }
    UINT vertexBytes() const override { return sizeof(Vertex); }

private:
    // The upper end of the streak from its lower end.
    static void placeUpperEnd(Vertex* streak);

    std::vector<Vertex> vertices_;
};

}  // namespace QZCommonLib
