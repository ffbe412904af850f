// A small point-sprite system: points that start at one place, move with one
// velocity and fade ever faster until they are gone or their lifetime has
// passed. The thruster flames spray them as fire sprites.
//
// Threads: built and updated on the logic thread; the snapshot copies the
// points; the draw (main thread) writes the copy into a dynamic vertex
// buffer made at the first draw, and draws it with the shared fire sprite.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "game/3DEffect/PointSprites.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class CParticleSystem : public QZCommonLib::AutonomousObject, public QZCommonLib::IUnManagedDeviceClient {
public:
    // Every point at start, white with opacity startAlpha (0..255).
    CParticleSystem(int32_t pointCount, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float pointSize,
                    float lifetime, float startAlpha, bool additive);
    ~CParticleSystem() override;

    bool isFinished() const override { return finished; }
    // Nothing without a vertex buffer (it could not be made) or the sprite
    // picture (it did not load).
    void draw() override;
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;

    void onLostDevice() override;
    // The buffer is made again at the next draw.
    void onResetDevice() override {}

    const std::vector<PointSpriteVertex>& points() const { return points_; }
    float elapsedTime() const { return elapsed; }

private:
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    std::vector<PointSpriteVertex> points_;
    std::vector<float> alphas_;  // each point's opacity, 0..255
    std::vector<PointSpriteVertex> drawn_;  // the points as the last snapshot saw them
    D3DXVECTOR3 startPosition, velocity;
    int32_t pointCount;
    float pointSize;
    float lifetime;
    float elapsed = 0;
    float startAlpha;
    bool additive;
    bool finished = false;
};
