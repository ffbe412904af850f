// What every block of a map draws with: the index buffers of a block of
// V x V vertices (surface strip, inner grid lines, outline, first row and
// first column) and the ground, road, overlay and line materials.
#pragma once

#include "commonlib/textures/TexturedMaterial.h"

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QZCommonLib {

class QuadrantDrawResources {
public:
    static constexpr const char* kGroundTexture = "Resource\\field\\maptex_01ibm.bmp";
    static constexpr const char* kRoadTexture = "Resource\\field\\road\\road.dds";

    // On the framework's device, V in 2..256. An index buffer
    // the device refuses throws std::runtime_error("CreateIndexBuffer"); the
    // ground texture's errors throw from the texture.
    explicit QuadrantDrawResources(int verticesPerSide);
    QuadrantDrawResources(const QuadrantDrawResources&) = delete;
    QuadrantDrawResources& operator=(const QuadrantDrawResources&) = delete;

    // The index lists the buffers hold.
    static std::vector<std::uint16_t> surfaceStrip(int v);
    static std::vector<std::uint16_t> gridLines(int v);
    static std::vector<std::uint16_t> outline(int v);
    static std::vector<std::uint16_t> firstRow(int v);
    static std::vector<std::uint16_t> firstColumn(int v);

    int verticesPerSide() const { return v_; }
    IDirect3DIndexBuffer9* surface() const { return surface_.get(); }
    IDirect3DIndexBuffer9* grid() const { return grid_.get(); }  // null for V = 2
    IDirect3DIndexBuffer9* outlineBuffer() const { return outline_.get(); }
    IDirect3DIndexBuffer9* firstRowBuffer() const { return firstRow_.get(); }
    IDirect3DIndexBuffer9* firstColumnBuffer() const { return firstColumn_.get(); }

    TexturedMaterial& groundMaterial() { return ground_; }
    TexturedMaterial& roadMaterial() { return road_; }
    TexturedMaterial& overlayMaterial() { return overlay_; }
    TexturedMaterial& lineMaterial() { return line_; }

private:
    struct Release {
        void operator()(IDirect3DIndexBuffer9* buffer) const { buffer->Release(); }
    };
    using IndexBuffer = std::unique_ptr<IDirect3DIndexBuffer9, Release>;
    static IndexBuffer makeIndexBuffer(IDirect3DDevice9* device, const std::vector<std::uint16_t>& indices);

    const int v_;
    IndexBuffer surface_;
    IndexBuffer grid_;
    IndexBuffer outline_;
    IndexBuffer firstRow_;
    IndexBuffer firstColumn_;
    TexturedMaterial ground_;
    TexturedMaterial road_;
    TexturedMaterial overlay_{0.0f, 1.0f, 1.0f, 0.5f};
    TexturedMaterial line_{0.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace QZCommonLib
