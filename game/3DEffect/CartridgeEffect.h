// An ejected cartridge case: it leaves the gun sideways, falls at double
// speed to the terrain, bounces once, hops on along a ballistic arc, comes to
// rest on the terrain and fades out; it ends after 10 s whatever happens.
// Drawn in the translucent pass as the store's cartridge model.
//
// update runs on the logic thread; onSnapshot copies the pose the draw uses.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

class ICommandUnit;
struct WeaponSpec;

class CartridgeEffect : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // The weapon is not used; the shooter leads to the battle's terrain and
    // may be null (no terrain). direction is the firing direction.
    CartridgeEffect(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& ejection,
                    const D3DXVECTOR3& direction);

    bool isFinished() const override { return finished; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    // The pose the draw uses: translation, then the spin about (1, 1, 0),
    // then the alignment about the tumble axis (none about a null axis).
    D3DXMATRIX drawnMatrix() const;

    const D3DXVECTOR3& getPosition() const { return position; }
    const D3DXVECTOR3& getVelocity() const { return velocity; }
    const D3DXVECTOR3& getTumbleAxis() const { return tumbleAxis; }
    float getYawAngle() const { return yawAngle; }
    float getSpinAngle() const { return spinAngle; }
    float getAlpha() const { return alpha; }
    float getTime() const { return time; }
    bool hasBounced() const { return bounced; }
    bool isResting() const { return resting; }

private:
    // The terrain height under the shell; false without terrain.
    bool terrainHeight(float* height) const;
    void bounce(float height);

    // What the draw reads, copied at the snapshot.
    struct Pose {
        D3DXVECTOR3 position{0, 0, 0};
        float spinAngle = 0;
        float alpha = 1;
    };

    float time = 0;
    float lifeLimit = 10;
    bool finished = false;
    D3DXVECTOR3 start;
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;
    D3DXVECTOR3 tumbleAxis{0, 0, 0};
    float gravity = 9.80665f;
    float fall = 0;
    float yawAngle = 0;
    float spinAngle = 0;
    float spinSpeed = 0;
    float alpha = 1;
    bool bounced = false, resting = false;
    float bounceTime = 0;
    float restTime = 0;
    QZCommonLib::SimpleMaterial* modelMaterial = nullptr;  // the model's, not owned
    QZCommonLib::SimpleMaterial material;  // the shell's own copy, from its first draw on
    bool materialCopied = false;
    D3DXVECTOR3 bouncePoint{0, 0, 0};
    float hopSpeed = 0;
    D3DXVECTOR3 velocity{0, 0, 0};
    ICommandUnit* shooter;
    Pose drawn;
};
