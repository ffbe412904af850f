/*
 * Simulates and draws a water surface whose look comes from two sources: a grid of ripples stepped
 * on the processor and wave textures stepped by the effect. update advances the grid and the
 * bobbing height; drawSurface then writes the vertices, renders the next wave heights, derives
 * normals from them and draws the surface with the reflection. The reflection is rendered by
 * outside code between setPass(1) and setPass(0), before the surface uses it. Targets and vertex
 * buffers are released when the device is lost and made again after its reset, while the loaded
 * wave image stays.
 */
#include "commonlib/3Denv/WaterPlane2.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/3Denv/ScreenQuad.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/RenderValues.h"

#include <cp932.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace QZCommonLib {

// Shared by all instances and not reset with the device, so the rotation through the three wave
// textures carries on where it stood.
int WaterPlane2::waveIndex_ = 0;

namespace {

constexpr const char* kCaption = "WaterPlane2";
constexpr DWORD kSurfaceFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The surface buffer is rewritten for each drawing, and its lock with D3DLOCK_DISCARD is allowed
// only on a buffer made with dynamic usage.
constexpr DWORD kDynamicUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

struct QuadVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
// The size is also the stream stride and must match kQuadFvf: 16 bytes of position, 4 of colour
// and 8 of texture coordinates.
static_assert(sizeof(QuadVertex) == 28);

IDirect3DDevice9* device() { return AbstractDX9Wrapper::getDevice(); }

// Stage 0 shows the texture as it stands, stage 1 is off, no program; the
// stages are put back afterwards.
void drawTexturedQuad(IDirect3DDevice9* d, IDirect3DBaseTexture9* texture, const ScreenRect& at) {
    ScreenVertex quad[4];
    screenQuad(at, kWholeTexture, 0.1f, quad);
    drawScreenQuad(d, texture, quad, kQuadFixedFunction | kQuadPutsStagesBack);
}

void messageBox(const std::string& text) { MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK); }

}  // namespace

WaterPlane2::WaterPlane2() {
    checkDeviceCaps();
    if (fx_.load("water.fxo")) {
        technique_ = fx_.techniqueByName("TShader");
        worldViewProjection_ = fx_.parameterByName("mWVP");
        vertexColour_ = fx_.parameterByName("mVtxCol");
        texWater_ = fx_.parameterByName("texWater");
        cameraPosition_ = fx_.parameterByName("vCamPos");
        worldInverseTranspose_ = fx_.parameterByName("mWIT");
        texHeight0_ = fx_.parameterByName("texHeight0");
        texHeight1_ = fx_.parameterByName("texHeight1");
        texHeight_ = fx_.parameterByName("texHeight");
        texNormal_ = fx_.parameterByName("texNormal");
    }
    // The image has to be loaded before createResources, which makes the wave targets only if
    // waveSource_ exists and draws the image into them.
    loadWaveImage();
    createResources();
    grid_.clear();
}

std::unique_ptr<AbstractWater> WaterPlane2::make() { return std::make_unique<WaterPlane2>(); }

WaterPlane2::~WaterPlane2() {
    releaseResources();
    // Freed here and not in releaseResources, because that also runs on device loss and the image
    // is needed again to refill the wave targets.
    releaseResource(waveSource_);
}

// Only informs the user: after a message construction goes on, and both version messages can
// appear in turn.
void WaterPlane2::checkDeviceCaps() const {
    D3DCAPS9 caps{};
    IDirect3DDevice9* d = device();
    if (d == nullptr || FAILED(d->GetDeviceCaps(&caps))) {
        messageBox("Cannot Get DeviceCaps.");
        return;
    }
    if (caps.PixelShaderVersion < D3DPS_VERSION(2, 0))
        messageBox(platform::utf8ToCp932("PixelShaderのバージョンが未対応です"));
    if (caps.VertexShaderVersion < D3DVS_VERSION(2, 0))
        messageBox(platform::utf8ToCp932("VertexShaderのバージョンが未対応です"));
}

// The wave textures' depth surface and viewport are 256 x 256, so an image
// of another size would be stepped and read in part only: it is refused.
void WaterPlane2::loadWaveImage() {
    IDirect3DDevice9* d = device();
    if (d == nullptr) return;
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> bytes = readWholeFile(kWaveImage, size);
    D3DXIMAGE_INFO info{};
    // The null test comes first, so the image parser is not called for a file that could not be
    // read.
    if (bytes == nullptr || FAILED(D3DXGetImageInfoFromFileInMemory(bytes.get(), static_cast<UINT>(size), &info))) {
        messageBox(std::string(kWaveImage) + " cannot be read. The water is not drawn.");
        return;
    }
    if (info.Width != kWaveSide || info.Height != kWaveSide) {
        char text[256];
        std::snprintf(text, sizeof text, "%s is %u x %u; it must be %u x %u. The water is not drawn.", kWaveImage,
                      info.Width, info.Height, kWaveSide, kWaveSide);
        messageBox(text);
        return;
    }
    // One mip level and no filtering, since the size was just checked to be 256 x 256 and the
    // texels are to arrive unchanged. The managed pool lets the texture outlive a device reset.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(d, bytes.get(), static_cast<UINT>(size), kWaveSide, kWaveSide, 1,
                                                   0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                   D3DX_FILTER_NONE, 0, nullptr, nullptr, &waveSource_))) {
        waveSource_ = nullptr;
        messageBox(std::string(kWaveImage) + " cannot be read. The water is not drawn.");
    }
}

// Runs at construction and after each device reset. Because the wave targets are filled from the
// image again, a reset also starts the wave simulation over.
void WaterPlane2::createResources() {
    IDirect3DDevice9* d = device();
    if (d == nullptr) return;
    reflection_.create();
    normal_.create();
    if (waveSource_ != nullptr)
        for (RenderTarget& wave : waves_) wave.create();

    // The reflection and normal targets start white; the wave targets start
    // as the image, drawn into each with every state that could alter it off.
    DWORD zEnable = 0, alphaBlend = 0, alphaTest = 0, fog = 0;
    d->GetRenderState(D3DRS_ZENABLE, &zEnable);
    d->GetRenderState(D3DRS_ALPHABLENDENABLE, &alphaBlend);
    d->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
    d->GetRenderState(D3DRS_FOGENABLE, &fog);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    const struct {
        const RenderTarget& target;
        bool image;
    } starts[] = {{reflection_, false}, {normal_, false}, {waves_[0], true}, {waves_[1], true}, {waves_[2], true}};
    for (const auto& start : starts) {
        // Wave targets that were not created for want of an image are passed over here, as is any
        // target that could not be made.
        if (start.target.surface() == nullptr || start.target.depth() == nullptr) continue;
        SavedRenderTargets saved;
        // Binding comes before the clear, which acts on whichever target is bound.
        saved.bind(d, start.target.surface(), start.target.depth());
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);
        // Half a pixel up and left, so each pixel takes its own texel.
        const float side = static_cast<float>(kWaveSide) - 0.5f;
        // The corners at -0.5 and 255.5 keep the quad 256 pixels wide. Pixel 0 then samples u =
        // 0.5 / 256, the centre of texel 0.
        if (start.image) drawTexturedQuad(d, waveSource_, {-0.5f, -0.5f, side, side});
        saved.restore(d);
    }
    d->SetRenderState(D3DRS_ZENABLE, zEnable);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    d->SetRenderState(D3DRS_FOGENABLE, fog);

    d->CreateVertexBuffer(kWaterSurfaceVertices * sizeof(WaterSurfaceVertex), kDynamicUsage, kSurfaceFvf,
                          D3DPOOL_DEFAULT, &surfaceBuffer_, nullptr);
    createQuadBuffer(d);
    resetSurfaceTexCoords(surface_.data());
}

// The quad over a whole 256 x 256 target never changes: it is written once.
void WaterPlane2::createQuadBuffer(IDirect3DDevice9* d) {
    d->CreateVertexBuffer(4 * sizeof(QuadVertex), D3DUSAGE_WRITEONLY, kQuadFvf, D3DPOOL_DEFAULT, &quadBuffer_,
                          nullptr);
    void* data = nullptr;
    if (quadBuffer_ == nullptr || FAILED(quadBuffer_->Lock(0, 0, &data, 0))) {
        // A buffer that cannot be filled is dropped, so that drawIntoTarget's null test skips it
        // instead of drawing undefined vertices.
        releaseResource(quadBuffer_);
        return;
    }
    ScreenVertex fan[4];
    const float side = static_cast<float>(kWaveSide);
    screenQuad({0.f, 0.f, side, side}, kWholeTexture, 0.1f, fan);
    auto* quad = static_cast<QuadVertex*>(data);
    for (int i = 0; i < 4; ++i) quad[i] = {fan[i].x, fan[i].y, fan[i].z, fan[i].rhw, 0xFFFFFFFF, fan[i].u, fan[i].v};
    quadBuffer_->Unlock();
}

void WaterPlane2::releaseResources() {
    // If the reflection pass is still open, its targets are unbound first; the device would
    // otherwise keep hold of surfaces about to be released. Direct3D 9 refuses a reset while
    // resources of the default pool still exist.
    if (savedTargets_.held()) setPass(0);
    savedTargets_.release();
    reflection_.release();
    for (RenderTarget& wave : waves_) wave.release();
    normal_.release();
    releaseResource(surfaceBuffer_);
    releaseResource(quadBuffer_);
}

void WaterPlane2::onLostDevice() {
    if (effect() != nullptr) effect()->OnLostDevice();
    releaseResources();
}

void WaterPlane2::onResetDevice() {
    createResources();
    if (effect() != nullptr) effect()->OnResetDevice();
}

// ---------------------------------------------------------------- simulation

void WaterPlane2::update(float seconds) {
    bob_.advance(seconds);
    grid_.step(seconds);
    // Remembered so that fillSurface can tell how far the camera's target has moved since this
    // update.
    if (currentRenderCamera != nullptr) lastTarget_ = currentRenderCamera->getTarget();
}

void WaterPlane2::makeRipples(float strength, const D3DXVECTOR3& position) {
    if (currentRenderCamera == nullptr) return;
    grid_.stamp(strength, position, currentRenderCamera->getTarget());
}

void WaterPlane2::fillSurface() {
    if (currentRenderCamera == nullptr) return;
    const D3DXVECTOR3 centre = currentRenderCamera->getTarget();
    // The target's movement since the last update, measured in grid cells: a move of two cell
    // sizes along x gives a scroll of 2 in x.
    const D3DXVECTOR2 scroll((centre.x - lastTarget_.x) / WaterRippleGrid::kCellSize,
                             (centre.z - lastTarget_.z) / WaterRippleGrid::kCellSize);
    fillSurfaceVertices(surface_.data(), grid_, bob_.height(), centre, scroll);
    void* data = nullptr;
    // The whole buffer is written again: the old content can be given up.
    if (surfaceBuffer_ == nullptr || FAILED(surfaceBuffer_->Lock(0, 0, &data, D3DLOCK_DISCARD))) return;
    std::memcpy(data, surface_.data(), surface_.size() * sizeof(WaterSurfaceVertex));
    surfaceBuffer_->Unlock();
}

// ---------------------------------------------------------------- passes

void WaterPlane2::setPass(int mode) {
    // Mode 1 redirects drawing into the reflection target and mode 0 goes back to the saved
    // targets; other values only set the culling. A mode 0 without an open reflection pass
    // restores nothing, and mode 1 without a target returns before touching the device.
    passMode_ = mode;
    IDirect3DDevice9* d = device();
    if (d == nullptr) return;
    if (mode == 1) {
        if (reflection_.surface() == nullptr || reflection_.depth() == nullptr) return;
        savedTargets_.bind(d, reflection_.surface(), reflection_.depth());
    } else if (mode == 0 && savedTargets_.held()) {
        savedTargets_.restore(d);
    }
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// The caller has begun an effect pass and committed its parameters; this method draws the quad and
// ends that pass itself, which is why waveHeightPass and normalPass have no EndPass. It leaves
// lighting on, and drawSurface puts the earlier value back at the end.
void WaterPlane2::drawIntoTarget(const RenderTarget& target) {
    IDirect3DDevice9* d = device();
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    SavedRenderTargets saved;
    saved.bind(d, target.surface(), target.depth());
    if (quadBuffer_ != nullptr) {
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);
        d->SetFVF(kQuadFvf);
        d->SetStreamSource(0, quadBuffer_, 0, sizeof(QuadVertex));
        d->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
        d->SetStreamSource(0, nullptr, 0, 0);
    }
    effect()->EndPass();
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    saved.restore(d);
}

// Computes one wave texture from the other two. With index 0 it reads 1 and 2 and writes 0; with
// index 1 it reads 2 and 0 and writes 1. Once the rotation is under way, texHeight1_ gets the
// newest heights and texHeight0_ those one step older. The target is never among its own inputs,
// which Direct3D 9 would not define.
void WaterPlane2::waveHeightPass(int index) {
    effect()->BeginPass(2);
    effect()->SetTexture(texHeight0_, waves_[(index + 1) % 3].texture());
    effect()->SetTexture(texHeight1_, waves_[(index + 2) % 3].texture());
    effect()->CommitChanges();
    drawIntoTarget(waves_[index % 3]);
}

// Needs the index just given to waveHeightPass, so that the normals come from the heights of this
// frame.
void WaterPlane2::normalPass(int index) {
    effect()->BeginPass(0);
    effect()->SetTexture(texHeight_, waves_[index % 3].texture());
    effect()->CommitChanges();
    drawIntoTarget(normal_);
}

void WaterPlane2::drawSurface() {
    IDirect3DDevice9* d = device();
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (d == nullptr || framework == nullptr || effect() == nullptr || !hasWaveTextures() ||
        currentRenderCamera == nullptr)
        return;
    framework->setEffectHook(this);
    effect()->SetTechnique(technique_);
    effect()->Begin(nullptr, 0);

    // With the identity as world matrix, the vertices written by fillSurface are taken as world
    // coordinates.
    framework->loadIdentity();
    framework->applyWorldMatrix();
    fillSurface();

    DWORD lighting = TRUE, fog = FALSE;
    d->GetRenderState(D3DRS_LIGHTING, &lighting);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The surface is blended, so it leaves the depth buffer alone and does not hide what is drawn
    // behind it later.
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    // The order is fixed: heights first, then normals from those heights, then the visible surface
    // that samples the normals. Both helper passes put the render targets back before pass 1
    // begins.
    waveHeightPass(waveIndex_);
    normalPass(waveIndex_);

    effect()->BeginPass(1);
    effect()->SetTexture(texWater_, reflection_.texture());
    effect()->SetTexture(texNormal_, normal_.texture());
    const D3DXVECTOR3& eye = currentRenderCamera->getEye();
    const D3DXVECTOR4 cameraPosition(eye.x, eye.y, eye.z, 1.f);
    effect()->SetVector(cameraPosition_, &cameraPosition);
    effect()->CommitChanges();
    d->GetRenderState(D3DRS_FOGENABLE, &fog);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    if (surfaceBuffer_ != nullptr) {
        d->SetFVF(kSurfaceFvf);
        d->SetStreamSource(0, surfaceBuffer_, 0, sizeof(WaterSurfaceVertex));
        // Each group of four vertices is a strip of its own with two triangles. One long strip
        // would join neighbouring groups with unwanted triangles.
        for (UINT start = 0; start < kWaterSurfaceVertices; start += 4) d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start, 2);
        // A bound buffer would keep the device alive past the water.
        d->SetStreamSource(0, nullptr, 0, 0);
    }
    effect()->EndPass();

    // Blending off and depth writing on are fixed values for whatever is drawn next, while
    // lighting and fog return to the values read above.
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_LIGHTING, lighting);
    d->SetRenderState(D3DRS_FOGENABLE, fog);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Runs 0, 1, 2, 0. The texture written now becomes the newest input of the next drawing, and
    // the oldest one is overwritten.
    waveIndex_ = (waveIndex_ + 1) % 3;
    effect()->End();
    framework->setEffectHook(nullptr);
}

void WaterPlane2::drawOverlay() {
    IDirect3DDevice9* d = device();
    if (d == nullptr || reflection_.texture() == nullptr) return;
    drawTexturedQuad(d, reflection_.texture(), kDebugViewRect);
}

// ---------------------------------------------------------------- effect hook

void WaterPlane2::setWorldMatrix(const D3DXMATRIX& world) {
    if (effect() == nullptr) return;
    // The matrices come from the current camera itself, not from the framework's combined view and
    // projection. Without a camera the effect keeps its last mWVP.
    if (currentRenderCamera != nullptr) {
        const D3DXMATRIX wvp =
            world * currentRenderCamera->getViewMatrix() * currentRenderCamera->getProjectionMatrix();
        effect()->SetMatrix(worldViewProjection_, &wvp);
    }
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: a world scale
    // of (2, 1, 1) scales them by (0.5, 1, 1). If the world matrix has no inverse, the previous
    // value stays.
    D3DXMATRIX inverse, inverseTranspose;
    if (D3DXMatrixInverse(&inverse, nullptr, &world) != nullptr) {
        D3DXMatrixTranspose(&inverseTranspose, &inverse);
        effect()->SetMatrix(worldInverseTranspose_, &inverseTranspose);
    }
    effect()->CommitChanges();
}

void WaterPlane2::setTexture(IDirect3DBaseTexture9* texture) {
    // This is the parameter that also carries the reflection; drawSurface sets it again inside
    // pass 1, so a texture handed in earlier does not show on the water.
    if (effect() != nullptr) effect()->SetTexture(texWater_, texture);
}

void WaterPlane2::setMaterial(const D3DMATERIAL9& material, bool, IDirect3DBaseTexture9* texture) {
    if (texture != nullptr) setTexture(texture);
    if (effect() == nullptr) return;
    // Of the material only the diffuse colour, with its alpha, reaches the effect.
    const D3DXVECTOR4 colour(material.Diffuse.r, material.Diffuse.g, material.Diffuse.b, material.Diffuse.a);
    effect()->SetVector(vertexColour_, &colour);
}

}  // namespace QZCommonLib
