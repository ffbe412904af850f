// A coloured, lit shell around a unit, drawn with pass 1 (lit shell) or
// pass 2 (lit shell with a bright rim) of the alpha-blend effect, both faded
// where they meet the scene. It can pulse (flash up to 0.2 brighter and fall
// back, adding light while it does) and fade out, which ends it.
//
// The shell's colour is one value for every vertex, so the mesh takes the
// colour once when it is built and the opacity reaches the shader as
// "g_vAlpha": update (on the updating thread) only steps numbers, the
// snapshot copies them, and the mesh is built at the first draw on the main
// thread and never rewritten.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PartLiveness.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

class ICommandUnit;

class SphereEffect : public QZCommonLib::AutonomousObject, public EffectToolBox, public AlphaBlendSetter {
public:
    // colour ARGB: its red, green and blue tint the shell, its alpha byte is
    // kept but not drawn (alpha is the opacity). extraRadius is added to the
    // unit's bounding radius.
    SphereEffect(ICommandUnit* unit, float alpha, D3DCOLOR colour, bool secondPass, float extraRadius);
    ~SphereEffect() override;

    bool isFinished() const override { return finished_; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    // The base opacity; drawn from the next update that recolours.
    void setAlpha(float value) { alpha_ = value; }
    // Loses rate of opacity per second from now; the shell ends at 0.
    void startFadeOut(float rate);
    // Flashes to min(alpha + 0.2, 1), falling back at that many per second.
    void pulse();

    float alpha() const { return alpha_; }
    float pulseAlpha() const { return pulseAlpha_; }
    bool pulsing() const { return pulsing_; }
    float radius() const { return radius_; }
    float unitRadius() const { return unitRadius_; }
    // Leads here until the update that finishes the shell.
    std::weak_ptr<SphereEffect> handle() const { return liveness_.handle(); }
    // The ARGB the shell is drawn with now: its alpha byte the opacity.
    D3DCOLOR currentColour() const { return current_; }

private:
    // Steps the opacity by dt (the pulse's while pulsing, else the base one)
    // and gives the colour to draw.
    D3DCOLOR nextColour(float dt);
    void recolour(float dt) { current_ = nextColour(dt); }
    bool createMesh();
    void releaseMesh();

    ICommandUnit* unit_;
    float unitRadius_ = 0, radius_ = 0;
    float colour_[4] = {};
    float alpha_;
    bool fadingOut_ = false;
    float fadeRate_ = 0;
    bool pulsing_ = false;
    float pulseAlpha_ = 0, pulseRate_ = 0;
    bool secondPass_;
    bool finished_ = false;
    D3DCOLOR current_ = 0;
    ID3DXMesh* mesh_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    bool meshTried_ = false;
    // What the draw reads, as of the last snapshot.
    struct Drawn {
        D3DXVECTOR3 centre{0, 0, 0};
        float opacity = 0;
        bool pulsing = false;
        bool snapped = false;
    } drawn_;
    PartLiveness<SphereEffect> liveness_{this};
};
