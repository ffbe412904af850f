// Sample unit models standing in rows before a fixed camera, drawn on the
// framework's device without the scene renderer: the kinds in turn, five to
// a row, lit by one light. The sample units' models must be mounted (resgen's
// generateUnitModels laid out in a folder) and the framework created.
#pragma once

#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitRecords.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <d3d9.h>

#include <memory>
#include <vector>

class UnitLineup {
public:
    static constexpr int kWidth = 1024, kHeight = 768;

    UnitLineup(size_t count, QZCommonLib::OndemandSceneCache& cache) {
        for (size_t i = 0; i < count; ++i) {
            const float x = (static_cast<float>(i % 5) - 2.0f) * 16.0f, z = static_cast<float>(i / 5) * 18.0f;
            units_.push_back(std::make_unique<PosedUnit>(specs_[i % specs_.size()], cache, D3DXVECTOR3(x, 0, z), 0.4f));
        }
    }

    // The camera before the rows, looking down at them, and the light.
    void look() const {
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye(10, 40, -70), at(0, 8, 30), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, static_cast<float>(kWidth) / kHeight, 1.0f, 500.0f);
        QZCommonLib::AbstractDX9Wrapper::instance()->setViewProjection(view, projection);
        IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = {0.4f, -0.6f, 0.7f};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, 0xFF505050);
    }

    // One frame: clears and runs draw (the units' draws by default) in a
    // scene.
    template <class Draw>
    void frame(Draw draw) const {
        IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        QZCommonLib::AbstractDX9Wrapper::instance()->loadIdentity();
        draw();
        device->EndScene();
    }
    void frame() const {
        frame([this] {
            for (const auto& unit : units_) unit->draw();
        });
    }

    std::vector<std::unique_ptr<PosedUnit>>& units() { return units_; }

private:
    const SampleUnitRecords specs_;
    std::vector<std::unique_ptr<PosedUnit>> units_;
};
