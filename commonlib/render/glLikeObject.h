// Small vertex buffers built one vertex at a time, in the manner of OpenGL's
// immediate mode: set colour, texture coordinate and normal, then place each
// vertex; end() moves the list into a device buffer that draw() draws. Used
// by effects and by the flat water. The caller sets the world matrix, the
// texture and the render states before draw().
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace QZCommonLib {

class glLikeObject {
public:
    // Textured objects build 36-byte vertices (position, normal, colour, u,
    // v); others 28 bytes (position, normal, colour). The colour sits at
    // byte 24 in both.
    static constexpr DWORD kTexturedFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static constexpr DWORD kPlainFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

    explicit glLikeObject(bool textured);
    virtual ~glLikeObject();
    glLikeObject(const glLikeObject&) = delete;
    glLikeObject& operator=(const glLikeObject&) = delete;

    // Drops the vertex list and the buffer and starts a primitive of type.
    void begin(D3DPRIMITIVETYPE type);
    // 0-255 each; the current colour becomes (a << 24) | (r << 16) | (g << 8) | b.
    void color(int r, int g, int b, int a);
    void texCoord(float u, float v);
    void normal(float x, float y, float z);
    // Sets the current position and appends a copy of the current vertex.
    void vertex(float x, float y, float z);
    // Makes the buffer from the list (on the framework's device) when the list holds at least one primitive; otherwise leaves
    // the list as it is. A refused buffer throws
    // "glLikeObject::end,CreateVertexBuffer".
    void end();
    // Draws the buffer, if there is one.
    void draw();
    // Writes the colour into every used vertex of the buffer.
    void recolor(D3DCOLOR argb);

    UINT primitiveCount() const { return primitiveCount_; }
    size_t listedVertices() const { return vertices_.size(); }
    bool hasBuffer() const { return buffer_ != nullptr; }

private:
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        D3DCOLOR colour;
        float u, v;
    };
    static_assert(sizeof(Vertex) == 36);

    void releaseBuffer();

    IDirect3DVertexBuffer9* buffer_ = nullptr;
    std::vector<Vertex> vertices_;
    Vertex current_{};
    D3DPRIMITIVETYPE type_ = D3DPT_TRIANGLELIST;
    UINT primitiveCount_ = 0;
    UINT vertexCount_ = 0;
    DWORD fvf_;
    UINT stride_;
};

}  // namespace QZCommonLib
