// The emitter glow at the root of a beam blade: ten cones of flickering
// length fanned round the beam's direction from its start point, drawn
// additively as one triangle fan.
#pragma once

#include "game/units/BladeDrawing.h"
#include "game/units/IBeamCutlery.h"

class CBeamJet : public IBeamCutlery {
public:
    static constexpr size_t kVertexCount = 120;  // 10 cones of 12
    static constexpr float kIntensity = 0.6f;

    // Reseeds the calling thread's effect generator from the clock, makes
    // the buffer and, when there is one, builds the vertices once.
    CBeamJet(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float radius, int32_t colourFlag);
    ~CBeamJet() override = default;

    void onLostDevice() override { buffer_.release(); }
    void onResetDevice() override;
    // Updates, then draws while the intensity is above 0 and the buffer
    // exists.
    void draw() override;
    // Builds the vertices (new flicker) and refills the buffer.
    void update() override;

    // The last vertices built, empty before the first update.
    const std::vector<BladeVertex>& vertices() const { return vertices_; }
    bool hasBuffer() const { return buffer_.exists(); }

private:
    BladeBuffer buffer_{kVertexCount};
    D3DXVECTOR3 start_, direction_;
    float length_, radius_;
    D3DCOLOR colour_;
    float intensity_ = kIntensity;
    std::vector<BladeVertex> vertices_;
};
