/*
 * Builds the stencil shadow-volume effect from the source text below, uploads volume geometry to
 * vertex buffers and draws it under the current world matrix. The effect and its parameter handles
 * live in one file-wide state, which creation fills and release empties. drawShadowVolumeMesh
 * reads that state, so it draws nothing until creation has succeeded, and it expects the caller to
 * have begun the effect's pass. Each draw turns the shared world-space light direction into the
 * mesh's local space, where the vertex program compares it with the normals.
 */
#include "commonlib/3Denv/ShadowVolume.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace QZCommonLib {

// The order bottom left, top left, bottom right, top right suits a triangle strip, not a fan.
// QuadVS maps pixels to clip space: (0, 768) becomes 0 / 512 - 1 = -1 and 1 - 768 / 384 = -1, the
// bottom left corner. Alpha 0x7F is 127 / 255, about one half.
const ShadowVolumeQuadVertex shadowVolumeQuad[4] = {
    {0, 768, 0, 1, 0x7F000000}, {0, 0, 0, 1, 0x7F000000}, {1024, 768, 0, 1, 0x7F000000}, {1024, 0, 0, 1, 0x7F000000}};

// Read afresh at each mesh draw, so a new value counts from the next mesh on. It need not have
// unit length, as the draw normalises it.
float shadowVolumeLightDirection[3] = {0.f, 0.f, 0.f};

// In P0 a pixel whose scene surface lies inside a volume passes only the front face and ends at 1;
// one behind the whole volume gets +1 and -1 and ends at 0. P0 writes neither colour nor depth, so
// volumes do not hide one another. P1's LessEqual compares reference with stencil, 1 <= count, so
// a count of 0 stays unshaded.
const char* const shadowVolumeEffectSource = R"(effect 1
// Shadow volumes: a vertex whose normal faces away from the light (along
// vLightDir, the way the light travels) is pushed 30 units on along it, so
// the silhouette's edges stretch into the volume; every position is first
// squeezed 0.1 per cent towards the local origin against moire on the model.
parameter float4x4 mLocalToProjection
parameter float4 vLightDir

vertexshader VolumeVS
layout(location = D3D_POSITION) in vec4 position;
layout(location = D3D_NORMAL) in vec3 normal;
void main() {
    vec3 squeezed = position.xyz * 0.999;
    vec3 push = dot(normal, vLightDir.xyz) > 0.0 ? vLightDir.xyz * 30.0 : vec3(0.0);
    gl_Position = mLocalToProjection * vec4(squeezed + push, 1.0);
}
end

fragmentshader VolumeFS
out vec4 colour;
void main() { colour = vec4(0.0); }
end

vertexshader QuadVS
layout(location = D3D_POSITION) in vec4 position;
layout(location = D3D_COLOR0) in vec4 colour;
out vec4 vColour;
void main() {
    gl_Position = vec4(position.x / 512.0 - 1.0, 1.0 - position.y / 384.0, 0.0, 1.0);
    vColour = colour;
}
end

fragmentshader QuadFS
in vec4 vColour;
out vec4 colour;
void main() { colour = vColour; }
end

technique TShader
pass P0
    vertex VolumeVS
    fragment VolumeFS
    state CullMode = None
    state ZEnable = True
    state ZFunc = LessEqual
    state ZWriteEnable = False
    state ColorWriteEnable = 0
    state StencilEnable = True
    state TwoSidedStencilMode = True
    state StencilFunc = Always
    state StencilPass = Incr
    state StencilFail = Keep
    state StencilZFail = Keep
    state Ccw_StencilFunc = Always
    state Ccw_StencilPass = Decr
    state Ccw_StencilFail = Keep
    state Ccw_StencilZFail = Keep
    state StencilRef = 1
    state StencilMask = 0xFFFFFFFF
    state StencilWriteMask = 0xFFFFFFFF
pass P1
    vertex QuadVS
    fragment QuadFS
    state CullMode = CCW
    state ZEnable = False
    state ZWriteEnable = True
    state ColorWriteEnable = 0xF
    state AlphaBlendEnable = True
    state SrcBlend = SrcAlpha
    state DestBlend = InvSrcAlpha
    state TwoSidedStencilMode = False
    state StencilEnable = True
    state StencilFunc = LessEqual
    state StencilRef = 1
    state StencilPass = Keep
    state StencilFail = Keep
    state StencilZFail = Keep
)";

namespace {

// The handles belong to the effect inside holder and mean nothing once it is released, so all four
// fields are set and cleared together.
struct ShadowVolumeState {
    D3DXValueHolder* holder = nullptr;
    D3DXHANDLE localToProjection = nullptr;
    D3DXHANDLE lightDirection = nullptr;
    bool ready = false;
};

ShadowVolumeState state;

}  // namespace

// Each early return leaves vertices null and triangles 0, which drawShadowVolumeMesh skips. The
// members are set only after the buffer is filled. The division drops an incomplete triangle: 7
// vertices give 2 triangles.
ShadowVolumeMesh::ShadowVolumeMesh(const std::vector<ShadowVolumeVertex>& volume) {
    if (volume.size() < 3 || AbstractDX9Wrapper::instance() == nullptr) return;
    const UINT length = static_cast<UINT>(volume.size() * sizeof(ShadowVolumeVertex));
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    IDirect3DVertexBuffer9* buffer = nullptr;
    // The managed pool keeps the contents across a device reset, so meshes need no lost-device
    // handling.
    if (FAILED(device->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_MANAGED,
                                          &buffer, nullptr)))
        return;
    void* bytes = nullptr;
    if (FAILED(buffer->Lock(0, 0, &bytes, 0))) {
        buffer->Release();
        return;
    }
    std::memcpy(bytes, volume.data(), length);
    buffer->Unlock();
    vertices = buffer;
    triangles = static_cast<UINT>(volume.size() / 3);
}

bool createShadowVolumeEffectFrom(const char* source) {
    // The old effect goes first, so a failed build leaves the state empty and not ready.
    releaseShadowVolumeEffect();
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result = D3DXCreateEffect(AbstractDX9Wrapper::getDevice(), source,
                                            static_cast<UINT>(std::strlen(source)), nullptr, nullptr, 0, nullptr,
                                            &effect, &errors);
    if (FAILED(result)) {
        // The message is copied because the buffer that holds it is released before the box is
        // shown.
        const std::string text = errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer())
                                                   : "the shadow-volume effect did not build";
        if (errors != nullptr) errors->Release();
        MessageBoxA(nullptr, text.c_str(), "ERROR", MB_OK);
        return false;
    }
    if (errors != nullptr) errors->Release();
    // The holder takes over the only reference to the effect and releases it in its destructor.
    state.holder = new D3DXValueHolder(effect);
    state.localToProjection = effect->GetParameterByName(nullptr, "mLocalToProjection");
    state.lightDirection = effect->GetParameterByName(nullptr, "vLightDir");
    state.ready = true;
    return true;
}

bool createShadowVolumeEffect() { return createShadowVolumeEffectFrom(shadowVolumeEffectSource); }

// Can be called with nothing built or twice in a row: deleting null does nothing, and the reset
// state holds null again.
void releaseShadowVolumeEffect() {
    delete state.holder;
    state = ShadowVolumeState{};
}

bool isShadowVolumeReady() { return state.ready; }

ID3DXEffect* shadowVolumeEffect() { return state.ready ? state.holder->get() : nullptr; }

void drawShadowVolumeMesh(const ShadowVolumeMesh& mesh) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (!state.ready || framework == nullptr || mesh.vertices == nullptr || mesh.skip) return;
    framework->applyWorldMatrix();
    const D3DXMATRIX& world = framework->getWorldMatrix();
    const D3DXMATRIX localToProjection = world * framework->getViewProjectionMatrix();
    ID3DXEffect* effect = state.holder->get();
    effect->SetMatrix(state.localToProjection, &localToProjection);
    // The light direction goes through the inverse world matrix as a normal, so translation has no
    // effect on it. With a world scale of 2, (0, -1, 0) becomes (0, -0.5, 0) and is normalised
    // back to (0, -1, 0). The push of 30 is therefore in local units, here 60 in the world. A
    // world matrix without an inverse leaves the direction as it is.
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &world) == nullptr) D3DXMatrixIdentity(&inverse);
    const D3DXVECTOR3 travel(shadowVolumeLightDirection[0], shadowVolumeLightDirection[1],
                             shadowVolumeLightDirection[2]);
    D3DXVECTOR3 local;
    D3DXVec3TransformNormal(&local, &travel, &inverse);
    D3DXVECTOR4 direction(local.x, local.y, local.z, 0.f);
    D3DXVec4Normalize(&direction, &direction);
    effect->SetVector(state.lightDirection, &direction);
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetStreamSource(0, mesh.vertices, 0, sizeof(ShadowVolumeVertex));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    // The pass is already begun, so the parameters set above reach the device only through this
    // call, which must come before the draw.
    effect->CommitChanges();
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, mesh.triangles);
}

}  // namespace QZCommonLib
