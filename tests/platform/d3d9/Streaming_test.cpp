// Geometry from memory and dynamic buffers: draws from user memory through
// the streaming buffer (many in a row, indexed with a minimum index), and the
// lock forms of dynamic buffers (discard, no-overwrite sub-updates).
#include "tests/support/DeviceFixture.h"

#include <cstring>

using namespace d3d9test;

namespace {

class StreamingTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    }
};

void quad(ScreenVertex* out, float x0, float y0, float x1, float y1, D3DCOLOR color) {
    out[0] = {x0, y0, 0.5f, 1, color, 0, 0};
    out[1] = {x1, y0, 0.5f, 1, color, 1, 0};
    out[2] = {x0, y1, 0.5f, 1, color, 0, 1};
    out[3] = {x1, y1, 0.5f, 1, color, 1, 1};
}

}  // namespace

TEST_F(StreamingTest, ManyDrawsFromMemoryEachKeepTheirOwnVertices) {
    // More than the streaming buffer holds at once, so it starts afresh on
    // the way; every quad still lands with its own colour.
    device->SetFVF(kScreenFvf);
    std::vector<ScreenVertex> big(4 * 16384);
    for (int i = 0; i < 64; ++i) {
        ScreenVertex v[4];
        quad(v, i * 8.f, 0, i * 8.f + 8, 8, D3DCOLOR_ARGB(0xFF, i * 4, 255 - i * 4, 0));
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
        if (i % 16 == 0) {  // a large draw in between fills the stream
            for (size_t k = 0; k < big.size(); k += 4) quad(&big[k], 0, 700, 1, 701, 0xFF0000FF);
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(big.size() / 3), big.data(),
                                              sizeof(ScreenVertex)), D3D_OK);
        }
    }
    UINT width = 0;
    const std::vector<D3DCOLOR> pixels = readTarget(&width);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(pixels[4 * width + i * 8 + 4], D3DCOLOR_ARGB(0xFF, i * 4, 255 - i * 4, 0)) << i;
}

TEST_F(StreamingTest, IndexedDrawFromMemoryHonoursTheMinimumIndex) {
    // Vertices 0-3 are never referenced; the indices address 4-7.
    ScreenVertex v[8];
    quad(v, 0, 0, 1, 1, 0xFFFFFFFF);
    quad(v + 4, 20, 20, 40, 40, 0xFF00FF00);
    const WORD indices[6] = {4, 5, 6, 6, 5, 7};
    device->SetFVF(kScreenFvf);
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 4, 2, indices, D3DFMT_INDEX16, v,
                                             sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(pixel(30, 30), 0xFF00FF00u);
    const DWORD wide[6] = {4, 5, 6, 6, 5, 7};
    quad(v + 4, 50, 20, 70, 40, 0xFFFF0000);
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 4, 2, wide, D3DFMT_INDEX32, v,
                                             sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(pixel(60, 30), 0xFFFF0000u);
    // A draw from memory leaves no stream bound behind it.
    IDirect3DVertexBuffer9* bound = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
    UINT offset = 1, stride = 1;
    ASSERT_EQ(device->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(StreamingTest, NoOverwriteLocksUpdateOnlyTheirRange) {
    // Two quads in one dynamic buffer: the second is rewritten with a
    // no-overwrite lock of its range while the first keeps what it had.
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kScreenFvf,
                                         D3DPOOL_DEFAULT, &vertices, nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    quad(static_cast<ScreenVertex*>(data), 0, 0, 8, 8, 0xFFFF0000);
    quad(static_cast<ScreenVertex*>(data) + 4, 10, 0, 18, 8, 0xFFFF0000);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    device->SetFVF(kScreenFvf);
    device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);

    ASSERT_EQ(vertices->Lock(4 * sizeof(ScreenVertex), 4 * sizeof(ScreenVertex), &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    quad(static_cast<ScreenVertex*>(data), 10, 0, 18, 8, 0xFF00FF00);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(pixel(14, 4), 0xFF00FF00u);

    // Locks refuse what lies outside the buffer, and a second lock.
    EXPECT_EQ(vertices->Lock(0, 9 * sizeof(ScreenVertex), &data, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(vertices->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(vertices->Unlock(), D3D_OK);
    EXPECT_EQ(vertices->Unlock(), D3DERR_INVALIDCALL);
    vertices->Release();
}

TEST_F(StreamingTest, VertexInputFollowsTheBufferAndOffsetBound) {
    // What the layer keeps per buffer and offset (a vertex array) serves
    // neither a buffer made after the first is released (GL may give it the
    // old name) nor another offset into the same buffer.
    device->SetFVF(kScreenFvf);
    auto makeQuad = [&](float x, D3DCOLOR color) {
        IDirect3DVertexBuffer9* vertices = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(8 * sizeof(ScreenVertex), 0, kScreenFvf, D3DPOOL_MANAGED, &vertices,
                                             nullptr), D3D_OK);
        void* data = nullptr;
        vertices->Lock(0, 0, &data, 0);
        quad(static_cast<ScreenVertex*>(data), 0, 0, 1, 1, 0xFFFFFFFF);  // a dot at the top-left
        quad(static_cast<ScreenVertex*>(data) + 4, x, 10, x + 8, 18, color);
        vertices->Unlock();
        return vertices;
    };
    IDirect3DVertexBuffer9* first = makeQuad(0, 0xFFFF0000);
    device->SetStreamSource(0, first, 4 * sizeof(ScreenVertex), sizeof(ScreenVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 14), 0xFFFF0000u);
    device->SetStreamSource(0, nullptr, 0, 0);
    first->Release();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);  // the old buffer goes here

    IDirect3DVertexBuffer9* second = makeQuad(20, 0xFF00FF00);
    device->SetStreamSource(0, second, 4 * sizeof(ScreenVertex), sizeof(ScreenVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 14), 0xFF000000u);
    EXPECT_EQ(pixel(24, 14), 0xFF00FF00u);
    // The same buffer at another offset: the other quad.
    device->SetStreamSource(0, second, 0, sizeof(ScreenVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);
    second->Release();
}
