// ID3DXSprite over the device's DrawIndexedPrimitiveUP: rectangles become
// pre-transformed quads (x, y, z, rhw, colour, u, v) queued per texture and
// state, drawn as one indexed triangle list per batch.
#include "d3dx9core.h"

#include <com_object.h>

#include <array>
#include <new>
#include <vector>

namespace {

// Queues textured rectangles and draws them in batches under fixed-function states of its own,
// then gives the device its earlier states back. Begin saves and sets the states, Draw turns a
// rectangle into four finished screen vertices, and a change of texture or draw state, a full
// queue, Flush or End sends the queue to the device. The queue, its texture and its recorded draw
// states belong together, so the queue has to go out before Draw replaces the other two. Draw,
// Flush and End are refused unless a Begin is open.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD spriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// 16-bit indices reach 65536 vertices.
constexpr size_t maxQuads = 16384;

// A device state by kind: render state, stage-0/1 texture stage state or
// sampler-0 state.
enum class Kind { render, stage0, stage1, sampler };
struct StateValue {
    Kind kind;
    DWORD type;
    DWORD value;
};

// Lets Begin, finish and the draw-state snapshots walk plain tables. A new Kind needs a case here
// and in setState, or its reads give 0 and its writes do nothing.
DWORD getState(IDirect3DDevice9* d, Kind kind, DWORD type) {
    DWORD v = 0;
    switch (kind) {
    case Kind::render: d->GetRenderState(static_cast<D3DRENDERSTATETYPE>(type), &v); break;
    case Kind::stage0: d->GetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &v); break;
    case Kind::stage1: d->GetTextureStageState(1, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &v); break;
    case Kind::sampler: d->GetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(type), &v); break;
    }
    return v;
}

void setState(IDirect3DDevice9* d, Kind kind, DWORD type, DWORD v) {
    switch (kind) {
    case Kind::render: d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(type), v); break;
    case Kind::stage0: d->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(type), v); break;
    case Kind::stage1: d->SetTextureStageState(1, static_cast<D3DTEXTURESTAGESTATETYPE>(type), v); break;
    case Kind::sampler: d->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(type), v); break;
    }
}

// What Begin sets; the two alpha entries follow D3DXSPRITE_ALPHABLEND.
constexpr size_t alphaBlendEntry = 0, alphaTestEntry = 1;
// Row order matters: saved_ uses the same index, and Begin finds the first two rows by
// alphaBlendEntry and alphaTestEntry, so new rows go after them. The FALSE in those two rows is
// replaced by the flag's value. With ALPHAFUNC greater and ALPHAREF 0, alpha testing drops just
// the pixels whose alpha is 0.
const StateValue beginStates[] = {
    {Kind::render, D3DRS_ALPHABLENDENABLE, FALSE},
    {Kind::render, D3DRS_ALPHATESTENABLE, FALSE},
    {Kind::render, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {Kind::render, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {Kind::render, D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {Kind::render, D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {Kind::render, D3DRS_ALPHAREF, 0},
    {Kind::render, D3DRS_CULLMODE, D3DCULL_NONE},
    {Kind::render, D3DRS_FILLMODE, D3DFILL_SOLID},
    {Kind::render, D3DRS_FOGENABLE, FALSE},
    {Kind::render, D3DRS_LIGHTING, FALSE},
    {Kind::render, D3DRS_SPECULARENABLE, FALSE},
    {Kind::render, D3DRS_STENCILENABLE, FALSE},
    {Kind::render, D3DRS_ZENABLE, D3DZB_FALSE},
    {Kind::render, D3DRS_ZWRITEENABLE, FALSE},
    {Kind::render, D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {Kind::render, D3DRS_COLORWRITEENABLE, 0xF},
    {Kind::stage0, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {Kind::stage0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {Kind::stage0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {Kind::stage0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {Kind::stage0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {Kind::stage0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {Kind::stage0, D3DTSS_TEXCOORDINDEX, 0},
    {Kind::stage0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {Kind::stage1, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {Kind::stage1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {Kind::sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {Kind::sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {Kind::sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {Kind::sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {Kind::sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
};
constexpr size_t beginStateCount = std::size(beginStates);

// The states callers change between draws (a widget's blend mode, an image's
// modulate 2x): a batch holds rectangles that agree on all of them.
const std::pair<Kind, DWORD> drawStates[] = {
    {Kind::render, D3DRS_ALPHABLENDENABLE}, {Kind::render, D3DRS_SRCBLEND},    {Kind::render, D3DRS_DESTBLEND},
    {Kind::render, D3DRS_BLENDOP},          {Kind::render, D3DRS_ALPHATESTENABLE}, {Kind::render, D3DRS_ALPHAREF},
    {Kind::stage0, D3DTSS_COLOROP},         {Kind::stage0, D3DTSS_ALPHAOP},    {Kind::sampler, D3DSAMP_MINFILTER},
    {Kind::sampler, D3DSAMP_MAGFILTER},
};
using DrawState = std::array<DWORD, std::size(drawStates)>;

// Each state in drawStates also has a row in beginStates, which is how finish can undo what a
// caller changes between Begin and End. A state added to one needs a row in the other.
DrawState currentDrawState(IDirect3DDevice9* d) {
    DrawState s;
    for (size_t i = 0; i < s.size(); ++i) s[i] = getState(d, drawStates[i].first, drawStates[i].second);
    return s;
}

void setDrawState(IDirect3DDevice9* d, const DrawState& s) {
    for (size_t i = 0; i < s.size(); ++i) setState(d, drawStates[i].first, drawStates[i].second, s[i]);
}

// Indices of maxQuads quads: 0 1 2, 2 1 3 for each.
const std::vector<uint16_t>& quadIndices() {
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> out;
        out.reserve(maxQuads * 6);
        for (size_t q = 0; q < maxQuads; ++q) {
            // Quad 1 starts at vertex 4 and gives 4 5 6 6 5 7. The last quad starts at 65532 and
            // reaches 65535, the largest uint16_t, so a bigger maxQuads would wrap here.
            const auto b = static_cast<uint16_t>(q * 4);
            for (uint16_t i : {0, 1, 2, 2, 1, 3}) out.push_back(static_cast<uint16_t>(b + i));
        }
        return out;
    }();
    return indices;
}

class Sprite final : public platform::ComObject<ID3DXSprite> {
public:
    explicit Sprite(IDirect3DDevice9* device) : device_(device) {
        device_->AddRef();
        D3DXMatrixIdentity(&transform_);
        vertices_.reserve(256);
        quadIndices();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ID3DXSprite) return give<ID3DXSprite>(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    HRESULT GetTransform(D3DXMATRIX* transform) override {
        if (!transform) return D3DERR_INVALIDCALL;
        *transform = transform_;
        return D3D_OK;
    }

    // Affects later Draw calls only: queued vertices are already multiplied, so a new matrix does
    // not split the batch.
    HRESULT SetTransform(const D3DXMATRIX* transform) override {
        if (!transform) return D3DERR_INVALIDCALL;
        transform_ = *transform;
        return D3D_OK;
    }

    // A second Begin without End is refused, because it would save the sprite's own states over
    // the caller's. For the same reason every old value is read before the first new one is set.
    HRESULT Begin(DWORD flags) override {
        if (begun_) return D3DERR_INVALIDCALL;
        for (size_t i = 0; i < beginStateCount; ++i)
            saved_[i] = getState(device_, beginStates[i].kind, beginStates[i].type);
        // GetTexture hands over a reference, which finish releases once the texture is bound
        // again.
        device_->GetTexture(0, &savedTexture_);
        device_->GetFVF(&savedFvf_);
        const DWORD blend = (flags & D3DXSPRITE_ALPHABLEND) ? TRUE : FALSE;
        for (size_t i = 0; i < beginStateCount; ++i) {
            const StateValue& s = beginStates[i];
            setState(device_, s.kind, s.type, i == alphaBlendEntry || i == alphaTestEntry ? blend : s.value);
        }
        begun_ = true;
        return D3D_OK;
    }

    HRESULT Draw(IDirect3DTexture9* texture, const RECT* srcRect, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR color) override {
        if (!begun_ || !texture) return D3DERR_INVALIDCALL;
        D3DSURFACE_DESC desc;
        if (FAILED(texture->GetLevelDesc(0, &desc))) return D3DERR_INVALIDCALL;
        // Read at each Draw, so a caller may change a blend mode between rectangles without
        // calling Flush. States outside drawStates are not recorded and apply as they stand when
        // the batch is sent.
        const DrawState state = currentDrawState(device_);
        // Must come before texture_ and state_ change, as Flush draws the queue with them. If that
        // draw fails, the new rectangle is not queued and the old ones are gone.
        if (!vertices_.empty() && (texture != texture_ || state != state_ || vertices_.size() / 4 >= maxQuads)) {
            const HRESULT hr = Flush();
            if (FAILED(hr)) return hr;
        }
        if (texture != texture_) {
            // Keeps the texture alive until the batch is drawn, even if the caller releases its
            // own reference right after Draw.
            texture->AddRef();
            if (texture_) texture_->Release();
            texture_ = texture;
        }
        state_ = state;

        const RECT whole = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        const RECT& r = srcRect ? *srcRect : whole;
        // The center point of the rectangle lands on position: center (16, 16) and position (100,
        // 50) put the top left corner at (84, 34). The matrix comes after this shift, so scaling
        // by 2 also moves that corner to (168, 68).
        const float ox = (position ? position->x : 0.f) - (center ? center->x : 0.f);
        const float oy = (position ? position->y : 0.f) - (center ? center->y : 0.f);
        const float z = (position ? position->z : 0.f) - (center ? center->z : 0.f);
        const float w = static_cast<float>(r.right - r.left), h = static_cast<float>(r.bottom - r.top);
        const float tw = static_cast<float>(desc.Width), th = static_cast<float>(desc.Height);
        // Texel edges as fractions of level 0: on a texture 256 wide, left 64 and right 128 give u
        // from 0.25 to 0.5.
        const float u0 = r.left / tw, v0 = r.top / th, u1 = r.right / tw, v1 = r.bottom / th;
        // Top left, top right, bottom left, bottom right: the order quadIndices counts on.
        const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {0, h, u0, v1}, {w, h, u1, v1}};
        const D3DXMATRIX& m = transform_;
        // The device does not transform XYZRHW vertices, so the matrix is applied here, row vector
        // times matrix. Its fourth column is ignored and rhw is fixed at 1, so there is no
        // perspective. Under the identity matrix a corner at (84, 34) is stored as (83.5, 33.5).
        for (const auto& c : corners) {
            const float x = ox + c[0], y = oy + c[1];
            // D3D puts pixel centres at integer coordinates: moving the quad
            // half a pixel up and left maps texel centres onto them.
            vertices_.push_back({x * m._11 + y * m._21 + z * m._31 + m._41 - 0.5f,
                                 x * m._12 + y * m._22 + z * m._32 + m._42 - 0.5f,
                                 x * m._13 + y * m._23 + z * m._33 + m._43, 1.f, color, c[2], c[3]});
        }
        return D3D_OK;
    }

    HRESULT Flush() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        if (vertices_.empty()) return D3D_OK;
        // The batch's states are those of its draws; the caller's current ones come back after.
        const DrawState current = currentDrawState(device_);
        if (current != state_) setDrawState(device_, state_);
        device_->SetTexture(0, texture_);
        device_->SetFVF(spriteFvf);
        // Four vertices make two triangles, so the primitive count is half the vertex count: 3
        // quads are 12 vertices and 6 triangles.
        const auto count = static_cast<UINT>(vertices_.size());
        const HRESULT hr = device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, count / 2,
                                                           quadIndices().data(), D3DFMT_INDEX16, vertices_.data(),
                                                           sizeof(SpriteVertex));
        if (current != state_) setDrawState(device_, current);
        // Emptied even after a failed draw, so the same batch is not sent twice. texture_ stays
        // referenced for the next Draw.
        vertices_.clear();
        return hr;
    }

    HRESULT End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        // Flush needs begun_ and texture_, which finish clears, hence the order. finish runs
        // whatever Flush returned, so a failed draw still restores the caller's states.
        const HRESULT hr = Flush();
        finish();
        return hr;
    }

    // Queued rectangles are dropped undrawn and the open Begin is closed, so Draw and End are
    // refused until the next Begin.
    HRESULT OnLostDevice() override {
        if (begun_) {
            vertices_.clear();
            finish();
        }
        return D3D_OK;
    }

    // Nothing to rebuild: vertices and indices live in ordinary memory and are passed along with
    // each draw.
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    ~Sprite() override {
        if (texture_) texture_->Release();
        device_->Release();
    }

    // Restores what Begin saved and lets go of the batch's texture.
    void finish() {
        for (size_t i = 0; i < beginStateCount; ++i)
            setState(device_, beginStates[i].kind, beginStates[i].type, saved_[i]);
        device_->SetTexture(0, savedTexture_);
        if (savedFvf_ != 0) device_->SetFVF(savedFvf_);
        if (savedTexture_) savedTexture_->Release();
        savedTexture_ = nullptr;
        if (texture_) texture_->Release();
        texture_ = nullptr;
        begun_ = false;
    }

    IDirect3DDevice9* device_;
    D3DXMATRIX transform_;
    bool begun_ = false;
    std::array<DWORD, beginStateCount> saved_{};
    IDirect3DBaseTexture9* savedTexture_ = nullptr;  // referenced while begun
    DWORD savedFvf_ = 0;
    // Four per rectangle, in drawing order; empty outside Begin and End.
    std::vector<SpriteVertex> vertices_;
    IDirect3DTexture9* texture_ = nullptr;  // of the queued rectangles, referenced
    DrawState state_{};
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, LPD3DXSPRITE* sprite) {
    if (!device || !sprite) return D3DERR_INVALIDCALL;
    *sprite = new (std::nothrow) Sprite(device);
    return *sprite ? D3D_OK : E_OUTOFMEMORY;
}
