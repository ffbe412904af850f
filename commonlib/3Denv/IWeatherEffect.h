// Rain or snow around the scene camera: a fixed set of particles in a square
// of 700 x 700 world units around the camera that fall to the terrain and are
// put back in the square when they leave it or sink under the ground. The
// particle records go to the device as they stand (position and colour first,
// the rest rides along in the stride), refilled at every draw.
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/base/Random.h"

#include <d3d9.h>

#include <cstddef>

namespace QZCommonLib {

class AbstractCamera;
class HeightMap;

class IWeatherEffect : public IUnManagedDeviceClient {
public:
    ~IWeatherEffect() override;
    IWeatherEffect(const IWeatherEffect&) = delete;
    IWeatherEffect& operator=(const IWeatherEffect&) = delete;

    // The buffer goes with a lost device; a reset makes and fills it again
    // from the particles, which are kept.
    void onLostDevice() override;
    void onResetDevice() override;

    virtual void update(float seconds) = 0;
    virtual void draw() = 0;
    virtual void followCamera(AbstractCamera* camera) { camera_ = camera; }
    virtual void load() = 0;
    // (Re)makes the buffer for all particles; E_FAIL when it cannot be made
    // (also without a device).
    virtual HRESULT createVertexBuffer();
    // Copies the particles into the buffer; E_FAIL without a buffer or when
    // the lock fails.
    virtual HRESULT fillVertexBuffer();

    int particleCount() const { return count_; }
    bool hasVertexBuffer() const { return buffer_ != nullptr; }

protected:
    // usage: the buffer's usage flags besides dynamic and write-only.
    IWeatherEffect(HeightMap* terrain, AbstractCamera* camera, int count, DWORD usage);

    // The particle records, recordBytes() each, count_ of them; each record
    // is recordBytes() / vertexBytes() vertices of the primitive.
    virtual const void* particles() const = 0;
    virtual UINT recordBytes() const = 0;
    virtual UINT vertexBytes() const { return recordBytes(); }

    // R(n): a draw from 0 to n - 1.
    int roll(int n) { return random_.next() % n; }
    // A sideways drift: 0.1 x (R(50) - 25).
    float drift() { return 0.1f * static_cast<float>(roll(50) - 25); }
    // A coordinate of the square around centre: centre + R(700) - 350.
    float aroundCentre(float centre) { return centre + static_cast<float>(roll(700) - 350); }
    // Ground height under (x, z).
    float groundAt(float x, float z) const;

    // The draw both effects share: white material, additive blending without
    // depth writes, fog or lighting, the records at the identity world, as
    // count_ primitives of the type; the states the scene expects afterwards.
    // Nothing without particles or a filled buffer. The effect's own states
    // go on between beginStates and endStates.
    void drawParticles(D3DPRIMITIVETYPE type);
    virtual void beginStates(IDirect3DDevice9*) {}
    virtual void endStates(IDirect3DDevice9*) {}

    HeightMap* terrain_;
    AbstractCamera* camera_;
    int count_;

private:
    void releaseBuffer();

    DWORD usage_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    LenearCombinationMethodRandom random_;
};

}  // namespace QZCommonLib
