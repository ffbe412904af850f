// A unit double that a bullet's step strikes where it passes within the
// unit's radius of its position, for the tests and the effect viewer's
// bullets.
#pragma once

#include "tests/support/GameDoubles.h"

#include <d3dx9math.h>

#include <algorithm>

// Its card effects are the test's (none unless set).
class SphereUnit : public FakeCommandUnit {
public:
    using FakeCommandUnit::FakeCommandUnit;

    CardEffectObjectList* cardEffects = nullptr;  // not owned
    CardEffectObjectList* getCardEffects() override { return cardEffects; }

    bool intersectRay(D3DXVECTOR3& ray, const D3DXVECTOR3& from) override {
        const float length2 = D3DXVec3Dot(&ray, &ray);
        const D3DXVECTOR3 toCentre = position - from;
        const float t = length2 > 0 ? std::clamp(D3DXVec3Dot(&toCentre, &ray) / length2, 0.f, 1.f) : 0.f;
        const D3DXVECTOR3 nearest = from + ray * t - position;
        if (D3DXVec3Length(&nearest) > radius) return false;
        ray *= t;
        return true;
    }
};

