/*
 * Builds the index lists for a square block whose vertex in row r and column c has number r * v +
 * c, and uploads each list once into a buffer that blocks share. The list functions are pure and
 * depend only on v. QuadrantMesh computes its primitive counts and start offsets from the exact
 * length and order of these lists, so a change here has to be matched there.
 */
#include "commonlib/field/QuadrantDrawResources.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <cstring>
#include <stdexcept>

namespace QZCommonLib {

namespace {

// Lossless for the sizes the constructor accepts: at v = 256 the highest number is 65535.
std::uint16_t index(int i) { return static_cast<std::uint16_t>(i); }

}  // namespace

// A managed 16-bit index buffer holding the list; null for an empty list.
QuadrantDrawResources::IndexBuffer QuadrantDrawResources::makeIndexBuffer(IDirect3DDevice9* device,
                                                                          const std::vector<std::uint16_t>& indices) {
    if (indices.empty()) return nullptr;
    const UINT bytes = static_cast<UINT>(indices.size() * sizeof(std::uint16_t));
    IDirect3DIndexBuffer9* created = nullptr;
    if (FAILED(device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &created, nullptr)))
        throw std::runtime_error("CreateIndexBuffer");
    // Owned from here on, so the throw below releases the buffer.
    IndexBuffer buffer(created);
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &data, 0))) throw std::runtime_error("CreateIndexBuffer");
    std::memcpy(data, indices.data(), bytes);
    buffer->Unlock();
    return buffer;
}

std::vector<std::uint16_t> QuadrantDrawResources::surfaceStrip(int v) {
    std::vector<std::uint16_t> out;
    // v - 1 rows of 2v indices and v - 2 joins of two: for v = 3 that is 12 + 2 = 14.
    out.reserve(static_cast<std::size_t>(2 * v * v - 4));
    for (int r = 0; r <= v - 2; ++r) {
        for (int c = 0; c < v; ++c) {
            out.push_back(index(r * v + c));
            out.push_back(index((r + 1) * v + c));
        }
        // Two degenerate joins carry the strip on to the next row.
        if (r < v - 2) {
            // Repeats the row's last index and the next row's first. For v = 3 the strip runs 0 3
            // 1 4 2 5, then 5 3, then 3 6 4 7 5 8.
            out.push_back(index((r + 2) * v - 1));
            out.push_back(index((r + 1) * v));
        }
    }
    return out;
}

std::vector<std::uint16_t> QuadrantDrawResources::gridLines(int v) {
    std::vector<std::uint16_t> out;
    for (int i = 1; i <= v - 2; ++i) {
        for (int j = 0; j <= v - 2; ++j) {
            out.insert(out.end(), {index(j + v * i), index(j + v * i + 1), index(i + v * j), index(i + v * (j + 1))});
        }
    }
    return out;
}

// Walks round the block and ends where it began, 4(v - 1) + 1 indices: 0 1 2 5 8 7 6 3 0 for v =
// 3.
std::vector<std::uint16_t> QuadrantDrawResources::outline(int v) {
    std::vector<std::uint16_t> out;
    for (int c = 0; c < v; ++c) out.push_back(index(c));
    for (int r = 1; r < v; ++r) out.push_back(index(r * v + v - 1));
    for (int c = v - 2; c >= 0; --c) out.push_back(index((v - 1) * v + c));
    for (int r = v - 2; r >= 0; --r) out.push_back(index(r * v));
    return out;
}

std::vector<std::uint16_t> QuadrantDrawResources::firstRow(int v) {
    std::vector<std::uint16_t> out;
    for (int c = 0; c < v; ++c) out.push_back(index(c));
    return out;
}

std::vector<std::uint16_t> QuadrantDrawResources::firstColumn(int v) {
    std::vector<std::uint16_t> out;
    for (int r = 0; r < v; ++r) out.push_back(index(r * v));
    return out;
}

QuadrantDrawResources::QuadrantDrawResources(int verticesPerSide) : v_(verticesPerSide) {
    // Below 2 there is no cell to draw; above 256 the vertex numbers no longer fit 16 bits.
    if (v_ < 2 || v_ > 256) throw std::runtime_error("CreateIndexBuffer");
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    grid_ = makeIndexBuffer(device, gridLines(v_));
    outline_ = makeIndexBuffer(device, outline(v_));
    surface_ = makeIndexBuffer(device, surfaceStrip(v_));
    firstRow_ = makeIndexBuffer(device, firstRow(v_));
    firstColumn_ = makeIndexBuffer(device, firstColumn(v_));
    ground_.setTexture(std::make_unique<Texture>(kGroundTexture, false, 0));
    road_.setTexture(std::make_unique<Texture>(kRoadTexture, false, 0));
}

}  // namespace QZCommonLib
