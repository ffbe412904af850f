/*
 * Draws the sky model, the cloud cards and the turning cloud band as a backdrop centred on the
 * eye. Each draw passes through drawAroundTheEye, which strips the view's translation, switches
 * the depth buffer off and puts both back once the callback returns; the two cloud classes nest
 * drawClouds inside it for blending, texture and vertex stream. Their constructors fill a buffer
 * through makeBuffer and take the shared cloud texture, and their destructors give both back. As
 * no depth is written, whatever is drawn later covers the backdrop, so it has to come first in the
 * frame.
 */
#include "commonlib/render/SkyObjects.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/IObject3D.h"
#include "commonlib/models/Object3DFactory.h"
#include "commonlib/textures/TextureManager.h"

#include <d3dx9math.h>

#include <cmath>
#include <cstring>

namespace QZCommonLib {

const char* const cloudTexturePath = "Resource\\SkyObject\\cloud.dds";

namespace {

// The field order is the one kCloudFvf describes: 12 bytes of position, 4 of colour, 8 of texture
// coordinate. A changed field needs a changed FVF.
struct CloudVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(CloudVertex) == 24);
constexpr DWORD kCloudFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The view without its translation (turned first by turn when given) while
// draw runs; the view itself, depth test and depth writes again afterwards.
template <class Draw>
void drawAroundTheEye(IDirect3DDevice9* device, const D3DXMATRIX* turn, Draw draw) {
    D3DXMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    D3DXMATRIX centred = view;
    // Row 4 of a Direct3D view matrix holds its translation; zeroing it leaves the rotation alone,
    // so moving the camera never brings the sky closer.
    centred._41 = centred._42 = centred._43 = 0.f;
    // Vectors multiply from the left, so turn is applied before the view's rotation and spins the
    // geometry in world axes, not the picture on screen.
    if (turn != nullptr) centred = *turn * centred;
    device->SetTransform(D3DTS_VIEW, &centred);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    draw();
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

// A managed buffer holding the vertices; the messages are the owner's.
IDirect3DVertexBuffer9* makeBuffer(const CloudVertex* vertices, size_t count, const char* createFailed,
                                   const char* lockFailed, const char* unlockFailed) {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    IDirect3DVertexBuffer9* buffer = nullptr;
    const UINT bytes = static_cast<UINT>(count * sizeof(CloudVertex));
    if (FAILED(device->CreateVertexBuffer(bytes, 0, kCloudFvf, D3DPOOL_MANAGED, &buffer, nullptr))) throw createFailed;
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &data, 0))) {
        // A throw hands nothing to the caller, so the buffer has to be released here first.
        buffer->Release();
        throw lockFailed;
    }
    std::memcpy(data, vertices, bytes);
    if (FAILED(buffer->Unlock())) {
        buffer->Release();
        throw unlockFailed;
    }
    return buffer;
}

// Alpha-blended, alpha-tested cloud texture over the buffer; off again afterwards.
template <class Draw>
void drawClouds(IDirect3DDevice9* device, IDirect3DVertexBuffer9* vertices, IDirect3DTexture9* texture, Draw draw) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, vertices, 0, sizeof(CloudVertex));
    device->SetFVF(kCloudFvf);
    draw();
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

// Six cards of four vertices each, upper edge first and then lower, the order a two-triangle strip
// needs. Each card shows the left or the right half of the texture's lower third.
const CloudVertex kPieces[24] = {
    {-13.154f, 65.482f, 94.166f, 0xFFFFFFFF, 0.52f, 0.674f}, {31.618f, 65.482f, 85.364f, 0xFFFFFFFF, 0.99f, 0.674f},
    {-13.154f, 30.393f, 94.166f, 0xFFFFFFFF, 0.52f, 1.0f},   {31.618f, 30.393f, 85.364f, 0xFFFFFFFF, 0.99f, 1.0f},
    {82.514f, 54.757f, 42.046f, 0xFFFFFFFF, 0.003f, 0.68f},  {91.704f, 54.909f, -5.066f, 0xFFFFFFFF, 0.51f, 0.68f},
    {83.497f, 34.474f, 41.891f, 0xFFFFFFFF, 0.003f, 0.993f}, {92.687f, 34.626f, -5.221f, 0xFFFFFFFF, 0.51f, 0.993f},
    {82.689f, 68.154f, -23.533f, 0xFFFFFFFF, 0.52f, 0.674f}, {70.17f, 68.154f, 67.411f, 0xFFFFFFFF, 0.99f, 0.674f},
    {83.689f, 32.198f, -23.533f, 0xFFFFFFFF, 0.52f, 1.0f},   {70.17f, 32.198f, 67.411f, 0xFFFFFFFF, 0.99f, 1.0f},
    {-87.46f, 47.331f, 34.721f, 0xFFFFFFFF, 0.003f, 0.68f},  {-50.573f, 47.46f, 79.802f, 0xFFFFFFFF, 0.51f, 0.68f},
    {-88.372f, 32.305f, 35.384f, 0xFFFFFFFF, 0.003f, 0.993f}, {-51.485f, 32.433f, 80.465f, 0xFFFFFFFF, 0.51f, 0.993f},
    {-81.66f, 68.61f, 56.263f, 0xFFFFFFFF, 0.52f, 0.674f},   {-20.628f, 68.61f, 91.848f, 0xFFFFFFFF, 0.99f, 0.674f},
    {-81.66f, 41.396f, 56.277f, 0xFFFFFFFF, 0.52f, 1.0f},    {-21.485f, 41.396f, 80.465f, 0xFFFFFFFF, 0.99f, 1.0f},
    {-60.446f, 41.068f, 70.11f, 0xFFFFFFFF, 0.003f, 0.68f},  {-7.473f, 41.003f, 93.79f, 0xFFFFFFFF, 0.51f, 0.68f},
    {-60.905f, 13.719f, 71.365f, 0xFFFFFFFF, 0.003f, 0.993f}, {-7.932f, 13.655f, 95.046f, 0xFFFFFFFF, 0.51f, 0.993f},
};

}  // namespace

// ---------------------------------------------------------------- sky

SkyObjectHolder::SkyObjectHolder(const std::string& path) {
    // Works on a copy: "Sky\" becomes "Sky" before the factories see it, and a path of separators
    // alone becomes empty.
    std::string name = path;
    while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    object_.reset(createObject3D(name));
}

// Defaulted here because unique_ptr needs the complete IObject3D to delete it, and the header only
// declares that class.
SkyObjectHolder::~SkyObjectHolder() = default;

void SkyObjectHolder::draw() {
    drawAroundTheEye(AbstractDX9Wrapper::getDevice(), nullptr, [&] { object_->drawAtFrame(0); });
}

// ---------------------------------------------------------------- cloud cards

CloudPiece::CloudPiece()
    : vertices_(makeBuffer(kPieces, 24, "CloudPiece::CloudPiece,CreateVertexBuffer", "CloudPiece::CloudPiece,Lock",
                           "CloudPiece::CloudPiece,Unlock")),
      texture_(TextureManager::getInstance()->get(cloudTexturePath, AbstractDX9Wrapper::getDevice())) {}

CloudPiece::~CloudPiece() {
    vertices_->Release();
    if (texture_ != nullptr) TextureManager::getInstance()->release(cloudTexturePath);
}

void CloudPiece::draw() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    drawAroundTheEye(device, nullptr, [&] {
        drawClouds(device, vertices_, texture_, [&] {
            // Starts at 0, 4, 8 and so on to 20; separate calls keep the strip from joining one
            // card to the next.
            for (UINT start = 0; start < 24; start += 4) device->DrawPrimitive(D3DPT_TRIANGLESTRIP, start, 2);
        });
    });
}

// ---------------------------------------------------------------- cloud band

CloudFence::CloudFence() {
    CloudVertex band[42];
    // 21 columns for 20 segments of 18 degrees: column 20 falls on column 0 again, but with u = 1
    // instead of 0, so the texture goes once round and the band closes. Column 5, for example, has
    // a = 1.5708 and stands at about x = 0, z = -86.023 with u = 0.25.
    for (int i = 0; i <= 20; ++i) {
        const float a = static_cast<float>(i) * 0.31415927f;
        const float x = 86.023f * std::cos(a);
        const float z = -86.023f * std::sin(a);
        const float u = 0.05f * static_cast<float>(i);
        band[2 * i] = {x, 0.f, z, 0xFFFFFFFF, u, 0.629f};
        band[2 * i + 1] = {x, 100.17f, z, 0xFFFFFFFF, u, 0.041f};
    }
    vertices_ = makeBuffer(band, 42, "CloudFence::CloudFence,CreateVertexBuffer", "CloudFence::CloudFence,Lock",
                           "CloudFence::CloudFence,Unlock");
    texture_ = TextureManager::getInstance()->get(cloudTexturePath, AbstractDX9Wrapper::getDevice());
}

CloudFence::~CloudFence() {
    vertices_->Release();
    if (texture_ != nullptr) TextureManager::getInstance()->release(cloudTexturePath);
}

void CloudFence::update(float seconds) {
    angle_ += 1.5f * seconds;
    // The excess is dropped, not carried over: 359.99 plus 0.03 gives 0. A full turn takes 240
    // seconds.
    if (angle_ >= 360.f) angle_ = 0.f;
}

void CloudFence::draw() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const D3DXVECTOR3 up(0.f, 1.f, 0.f);
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &up, angle_ * 0.017453292f);
    drawAroundTheEye(device, &turn, [&] {
        drawClouds(device, vertices_, texture_, [&] {
            // 42 vertices in one strip make 40 triangles; primitiveCount_ has to follow any change
            // to the column count.
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(primitiveCount_));
        });
    });
}

}  // namespace QZCommonLib
