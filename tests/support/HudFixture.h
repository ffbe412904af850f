// The offscreen framework with the sample data's head-up art packed and
// mounted (SampleHudPacks.h), for tests of the battle screen's panels: a
// component is drawn over black as a layer draws it and read back.
#pragma once

#include "tests/support/DeviceFixture.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/SampleHudPacks.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/gui/QZComponent.h"

#include <vector>

class HudFixture : public OffscreenFramework {
protected:
    void TearDown() override {
        OffscreenFramework::TearDown();
        QZCommonLib::autoTerminationSweep();  // the texture cache among the singletons
    }

    // The component drawn alone through the framework's sprite, over black.
    std::vector<D3DCOLOR> drawn(QZCommonLib::QZComponent& component) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        ID3DXSprite* sprite = framework->getSprite();
        EXPECT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        sprite->SetTransform(&identity);
        component.draw(sprite, identity);
        EXPECT_EQ(sprite->End(), D3D_OK);
        EXPECT_EQ(device->EndScene(), D3D_OK);
        return d3d9test::readTarget(device, &width);
    }
    D3DCOLOR at(const std::vector<D3DCOLOR>& image, int x, int y) const {
        return image[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    }
    // The texels of a managed A8R8G8B8 texture's level 0, rows top first.
    static std::vector<D3DCOLOR> texels(IDirect3DTexture9* texture, UINT* texWidth) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<D3DCOLOR> out(static_cast<size_t>(desc.Width) * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x)
                out[static_cast<size_t>(y) * desc.Width + x] =
                    *reinterpret_cast<const D3DCOLOR*>(static_cast<const uint8_t*>(locked.pBits) +
                                                       static_cast<size_t>(y) * locked.Pitch + x * 4);
        texture->UnlockRect(0);
        *texWidth = desc.Width;
        return out;
    }

    SampleHudPacks packs;
    UINT width = 0;
};
