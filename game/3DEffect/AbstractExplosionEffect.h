// A part of a unit explosion: a pure visual at a fixed point, updated on the
// logic thread and drawn from its snapshot on the main thread.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

class AbstractExplosionEffect : public QZCommonLib::AutonomousObject,
                                public EffectToolBox,
                                public AlphaBlendSetter {
public:
    explicit AbstractExplosionEffect(const D3DXVECTOR3& position) : position(position) {}

    bool isFinished() const override { return finished; }
    void draw() override {}

    float elapsedTime() const { return elapsed; }

protected:
    bool finished = false;
    float elapsed = 0;
    D3DXVECTOR3 position;
};
