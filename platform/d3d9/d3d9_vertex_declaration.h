// Inside of the device layer: a vertex declaration (also made from an FVF
// code) turned into GL attribute formats at the fixed locations of the layer.
// Not for code above the platform layer.
#pragma once

#include "d3d9_resource.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace platform::d3d9 {

// Attribute locations by declaration usage (the D3D_* macros of programs).
enum AttributeLocation : int {
    kAttrPosition = 0,
    kAttrBlendWeight = 1,
    kAttrBlendIndices = 2,
    kAttrNormal = 3,
    kAttrPointSize = 4,
    kAttrColor0 = 5,
    kAttrColor1 = 6,
    kAttrTexCoord0 = 7,  // .. 14
    kAttrTangent = 15,
};

struct VertexAttribute {
    UINT stream;
    UINT offset;
    int location;
    GLint size;
    GLenum type;
    bool normalized;
};

// What the fixed-function pipeline needs to know of the vertex.
struct VertexLayout {
    bool pretransformed = false;  // POSITIONT (XYZRHW)
    bool normal = false;
    bool pointSize = false;
    bool diffuse = false;
    bool specular = false;
    UINT texCoordSets = 0;
    UINT texCoordSize[8] = {};  // components of each set
    uint32_t locationMask = 0;
};

class VertexDeclaration : public DeviceResource<IDirect3DVertexDeclaration9> {
public:
    // Null when an element cannot be held (an unknown type or usage).
    static VertexDeclaration* fromElements(Device* device, const D3DVERTEXELEMENT9* elements);
    // Held by the device (the declaration SetFVF binds), until it unbinds it.
    static VertexDeclaration* fromFvf(Device* device, DWORD fvf);

    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceResource::GetDevice(device); }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

    const std::vector<VertexAttribute>& attributes() const { return attributes_; }
    const VertexLayout& layout() const { return layout_; }
    DWORD fvf() const { return fvf_; }
    // The vertex size of stream 0 as the FVF code gives it (0 for declarations).
    UINT fvfStride() const { return fvfStride_; }
    // Unique among every declaration ever made (a key that no later one reuses).
    uint64_t serial() const { return serial_; }
    bool singleStream() const { return singleStream_; }

private:
    VertexDeclaration(Device* device, Holder holder);
    ~VertexDeclaration() override = default;
    bool add(const D3DVERTEXELEMENT9& element);

    std::vector<D3DVERTEXELEMENT9> elements_;
    std::vector<VertexAttribute> attributes_;
    VertexLayout layout_;
    DWORD fvf_ = 0;
    UINT fvfStride_ = 0;
    uint64_t serial_;
    bool singleStream_ = true;  // every element reads stream 0
};

}  // namespace platform::d3d9
