// A beam blade: ten nested, capped tubes of flickering width from the hilt's
// start point to its end point, faint each and bright together where they
// overlap, drawn additively with the emitter glow (CBeamJet) at the root.
#pragma once

#include "game/units/CBeamJet.h"

class CBeamSaber : public IBeamCutlery {
public:
    static constexpr size_t kVertexCount = 460;  // 10 tubes of 46
    static constexpr size_t kTubeVertices = 46;

    // radius: the weapon's 0.05; colour flag 1 pink, else yellow. Reseeds the
    // calling thread's effect generator from the clock, makes the buffer and,
    // when there is one, builds the vertices once.
    CBeamSaber(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float radius, int32_t colourFlag);
    ~CBeamSaber() override = default;

    void onLostDevice() override { buffer_.release(); }
    void onResetDevice() override;
    // Updates, then draws the tubes while the intensity is above 0 and the
    // buffer exists, then the emitter glow.
    void draw() override;
    // Builds the tubes (new flicker) and refills the buffer.
    void update() override;

    const std::vector<BladeVertex>& vertices() const { return vertices_; }
    const CBeamJet& jet() const { return jet_; }
    bool hasBuffer() const { return buffer_.exists(); }

private:
    CBeamJet jet_;
    BladeBuffer buffer_{kVertexCount};
    D3DXVECTOR3 start_, end_, direction_;
    float radius_;
    D3DCOLOR colour_;
    float intensity_ = CBeamJet::kIntensity;
    std::vector<BladeVertex> vertices_;
};
