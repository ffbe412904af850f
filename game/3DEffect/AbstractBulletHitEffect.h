// A piece of a bullet's impact on a unit (sparks or flash), spawned by a
// bullet-hit manager with the manager's hit record.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/HitEffectInfo.h"

class AbstractBulletHitEffect : public QZCommonLib::AutonomousObject, public EffectToolBox, public AlphaBlendSetter {
public:
    explicit AbstractBulletHitEffect(const HitEffectInfo& info) : info(info) {}

    bool isFinished() const override { return finished; }
    void draw() override {}

protected:
    HitEffectInfo info;
    bool finished = false;
    float timer = 0;
};
