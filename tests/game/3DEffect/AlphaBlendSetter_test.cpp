// The blend switch on the offscreen device: what beginBlend, setAdditive and
// endBlend leave, fog and lighting as they were, and the effect passes.
#include "tests/support/OffscreenFramework.h"

#include "game/3DEffect/AlphaBlendSetter.h"

namespace {

// Adds nothing to its base, so each call below runs AlphaBlendSetter's own code.
struct Setter : AlphaBlendSetter {};

class BlendStates : public OffscreenFramework {
protected:
    // Asks the device rather than the setter, so a test sees what really reached it. value starts
    // at 0 so that it is defined even when the call does not fill it.
    DWORD state(D3DRENDERSTATETYPE type) const {
        DWORD value = 0;
        device->GetRenderState(type, &value);
        return value;
    }
    DWORD stage(D3DTEXTURESTAGESTATETYPE type) const {
        DWORD value = 0;
        device->GetTextureStageState(0, type, &value);
        return value;
    }
};

}  // namespace

TEST_F(BlendStates, BeginBlendSetsTheBlendedState) {
    Setter setter;
    for (bool additive : {true, false}) {
        SCOPED_TRACE(additive ? "additive" : "alpha");
        setter.beginBlend(additive);
        EXPECT_EQ(state(D3DRS_FOGENABLE), FALSE);
        EXPECT_EQ(state(D3DRS_LIGHTING), FALSE);
        EXPECT_EQ(state(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
        EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), TRUE);
        EXPECT_EQ(state(D3DRS_ZWRITEENABLE), FALSE);
        EXPECT_EQ(state(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
        // The source factor is SRCALPHA in both modes, so this factor alone tells them apart: ONE
        // keeps the background whole and adds to it, INVSRCALPHA first dims it by the source's
        // alpha.
        EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA));
        // MODULATE2X doubles the product of texture and diffuse: 0.5 x 0.5 gives 0.5 instead of
        // 0.25.
        const DWORD op = additive ? D3DTOP_MODULATE2X : D3DTOP_MODULATE;
        EXPECT_EQ(stage(D3DTSS_COLOROP), op);
        EXPECT_EQ(stage(D3DTSS_ALPHAOP), op);
        EXPECT_EQ(stage(D3DTSS_COLORARG1), DWORD(D3DTA_TEXTURE));
        EXPECT_EQ(stage(D3DTSS_COLORARG2), DWORD(D3DTA_DIFFUSE));
        EXPECT_EQ(stage(D3DTSS_ALPHAARG1), DWORD(D3DTA_TEXTURE));
        EXPECT_EQ(stage(D3DTSS_ALPHAARG2), DWORD(D3DTA_DIFFUSE));
        setter.endBlend();
    }
}

TEST_F(BlendStates, EndBlendLeavesTheFixedDefaultsAndFogAndLightingAsBefore) {
    // Both values are needed: an endBlend that simply wrote FALSE would pass the second round but
    // not the first.
    for (const DWORD fogAndLight : {DWORD(TRUE), DWORD(FALSE)}) {
        SCOPED_TRACE(fogAndLight ? "fog and lighting on" : "off");
        device->SetRenderState(D3DRS_FOGENABLE, fogAndLight);
        device->SetRenderState(D3DRS_LIGHTING, fogAndLight);
        // This blend factor and the cull mode below differ from what endBlend leaves, so putting
        // the old values back would fail the checks.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        Setter setter;
        setter.beginBlend(true);
        setter.setAdditive(false);
        EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE2X));  // setAdditive leaves the stage
        setter.endBlend();
        EXPECT_EQ(state(D3DRS_ZWRITEENABLE), TRUE);
        EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), FALSE);
        EXPECT_EQ(state(D3DRS_FOGENABLE), fogAndLight);
        EXPECT_EQ(state(D3DRS_LIGHTING), fogAndLight);
        EXPECT_EQ(state(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));  // fixed, not what it was
        EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(state(D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
        EXPECT_EQ(stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
        EXPECT_EQ(stage(D3DTSS_ALPHAOP), DWORD(D3DTOP_MODULATE));
    }
}

// With no beginBlend before it, endBlend has no values read from the device to put back: both
// states go in TRUE and come out FALSE. The two calls therefore belong together, in that order.
TEST_F(BlendStates, EndBlendWithoutBeginTurnsFogAndLightingOff) {
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    Setter setter;
    setter.endBlend();
    EXPECT_EQ(state(D3DRS_FOGENABLE), FALSE);
    EXPECT_EQ(state(D3DRS_LIGHTING), FALSE);
}

TEST_F(BlendStates, EffectPassesWithoutALoadedEffectDoNothing) {
    Setter setter;
    // A null effect has to be accepted by both calls, and blending stays off, as the device had
    // it.
    setter.beginEffectPass(nullptr, nullptr, 0);
    setter.endEffectPass(nullptr);
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), FALSE);
}
