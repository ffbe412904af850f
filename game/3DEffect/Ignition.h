// The general particle burst of the battle (fire and smoke of launches,
// trails, hits and explosions): a fixed number of camera-facing quads
// emitted at once in one of seven patterns, moved with damping and optional
// gravity, growing and fading, until every particle has faded or a set
// duration has passed.
//
// update runs on the logic thread; onSnapshot (main thread, under the
// object list's update lock) builds the quads and copies where each particle
// stands; the draw passes read only that copy.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

namespace QZCommonLib {
class Material;
}

// A burst's parameters; creators start from setDefaults. Every drawn start
// value is min + a whole number below the range (ranges below 1 count as 1).
struct IgnitionParam {
    float speedMin;
    float alphaMin;  // start opacity, 0..255
    float fadeMin;   // opacity lost per second
    float startSize;  // edge length at the start
    float growMin;    // size gained per second at the start
    // 1 z test and write; 2 z test only; 4 blend source alpha over inverse
    // source alpha; 8 blend source alpha onto the target (additive).
    uint32_t renderFlags;
    uint32_t count;
    bool coloured;     // tint vertices and material with colour
    float colour[4];   // red, green, blue, alpha, 0..1
    bool timed;        // end when the clock reaches duration
    float duration;
    float damping;      // velocity loses velocity x damping x dt each update
    float growthBrake;  // the growth rate loses start growth x brake x dt each update while positive
    float growRange;
    int32_t speedRange;
    float alphaRange;
    float fadeRange;
    bool useMaterial;  // draw with material in place of the first smoke picture
    QZCommonLib::Material* material;  // not owned
    bool randomMaterial;               // each particle one of materials
    QZCommonLib::Material* materials[3];  // not owned
    bool spread;           // scatter the start positions
    int32_t spreadRadius;  // in hundredths of a unit per axis
    bool spin;             // turn each particle about the view axis
    float spinMin;         // start angle magnitude, degrees
    float spinRange;       // random addition to the start angle
    float spinRateRange;   // spin rate magnitude, degrees per second
    bool sheet;            // the picture is a 4 x 4 sheet played cell by cell
    int32_t sheetCells;
    bool fixedFrameTime;  // keep frameTime (else duration / sheetCells)
    float frameTime;      // seconds per cell
    bool gravity;
    float gravityAcceleration;
    // 0 draws in the object list's main pass, anything else in the translucent pass.
    int32_t translucent;

    void setDefaults();
};

// Copies the fields every table of bursts names alike (count, speeds, alphas,
// fades, sizes, growth, render flags, duration) into block and makes the burst
// timed with damping 1.
template <class Row>
void copyBurstShape(IgnitionParam& block, const Row& row) {
    block.count = row.count;
    block.speedMin = row.speedMin;
    block.speedRange = row.speedRange;
    block.alphaMin = row.alphaMin;
    block.alphaRange = row.alphaRange;
    block.fadeMin = row.fadeMin;
    block.fadeRange = row.fadeRange;
    block.startSize = row.startSize;
    block.growMin = row.growMin;
    block.growRange = row.growRange;
    block.renderFlags = row.renderFlags;
    block.timed = true;
    block.duration = row.duration;
    block.damping = 1;
}

struct IgnitionParticle {
    D3DXVECTOR3 position, startPosition, velocity, startVelocity;
    float alpha;  // 0..255
    float fade;   // per second
    float size;
    float growth;  // per second
    float startGrowth;
    float startAlpha;
    bool alive;
    float spinAngle;  // degrees
    float spinRate;   // degrees per second
    QZCommonLib::Material* material;  // not owned; null unless randomMaterial
};

class Ignition : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // Emission modes: the velocity of particle i of n, with r a random unit
    // vector, d the direction and s the particle's drawn speed.
    enum Mode {
        kWideConeBack = 0,    // s (0.4 r - 0.6 d)
        kNarrowConeBack = 1,  // s (0.1 r - 0.9 d); mode 3 is the same
        kAllAround = 2,       // s r
        kWideConeAhead = 4,   // s (0.5 r + 0.5 d); mode 6 is the same
        kRing = 5,            // a ring about d: (d.y, -d.x, 0) turned by i / n of a turn, times s
    };

    // A direction of length 1e-6 or less is taken as it is.
    Ignition(const IgnitionParam& param, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int mode);
    ~Ignition() override;

    bool isFinished() const override { return finished_; }
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    // The burst in the pass its translucent flag picks; nothing once finished.
    void draw() override;
    void drawTranslucent() override;

    const IgnitionParam& param() const { return param_; }
    // Where, along what (made unit) and how the burst was emitted.
    const D3DXVECTOR3& origin() const { return origin_; }
    const D3DXVECTOR3& direction() const { return direction_; }
    int mode() const { return mode_; }
    const std::vector<IgnitionParticle>& particles() const { return particles_; }
    const std::vector<BillboardVertex>& vertices() const { return vertices_; }
    float clock() const { return clock_; }
    int32_t cellsShown() const { return cellsShown_; }

private:
    // Where a particle stands as the last snapshot saw it.
    struct Placed {
        D3DXVECTOR3 position;
        float spinAngle;
        QZCommonLib::Material* material;
    };

    void emit(const D3DXVECTOR3& origin);
    void setNextCell();
    void drawBurst();

    IgnitionParam param_;
    int mode_;
    D3DXVECTOR3 origin_;
    D3DXVECTOR3 direction_;
    std::vector<IgnitionParticle> particles_;
    std::vector<BillboardVertex> vertices_;
    std::vector<Placed> placed_;
    float clock_ = 0;
    bool finished_ = false;
    int32_t cellsShown_ = 0;
    int32_t column_ = 0;
    int32_t row_ = 0;
    float cellStep_ = 0.25f;
};
