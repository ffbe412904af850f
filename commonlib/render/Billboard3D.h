// Small quads that face the camera. Billboard3D holds the quad's extents and
// corners; Billboard3DWithD3DBuffer adds a four-vertex strip buffer whose
// texture coordinates it writes, the positions being its owner's (the battle
// unit embeds two of them).
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

namespace QZCommonLib {

class Billboard3D {
public:
    Billboard3D() = default;
    virtual ~Billboard3D() = default;

    float width = 5.0f;
    float height = 5.0f;
    D3DXVECTOR3 corners[4] = {};
};

class Billboard3DWithD3DBuffer : public Billboard3D {
public:
    // A strip vertex: position, then texture u, v.
    struct Vertex {
        float x, y, z;
        float u, v;
    };
    static_assert(sizeof(Vertex) == 20);
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;

    // Makes the buffer on the framework's device, with the
    // texture rectangle (0, 0)-(1, 1). Throws
    // "Billboard3DWithD3DBuffer::initbuff,CreateVertexBuffer".
    Billboard3DWithD3DBuffer();
    ~Billboard3DWithD3DBuffer() override;
    Billboard3DWithD3DBuffer(const Billboard3DWithD3DBuffer&) = delete;
    Billboard3DWithD3DBuffer& operator=(const Billboard3DWithD3DBuffer&) = delete;

    // Writes only the texture coordinates, in strip order (u0, v0), (u1, v0),
    // (u0, v1), (u1, v1), making the buffer first if there is none. A buffer
    // that cannot be locked throws "Billboard3DWithD3DBuffer::draw,Lock".
    void setUV(float u0, float v0, float u1, float v1);

    IDirect3DVertexBuffer9* buffer() const { return buffer_; }

private:
    void initBuffer();

    IDirect3DVertexBuffer9* buffer_ = nullptr;
};

}  // namespace QZCommonLib
