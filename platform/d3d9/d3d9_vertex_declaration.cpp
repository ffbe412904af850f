// Vertex declarations and FVF codes. D3DCOLOR is read with GL_BGRA as its
// size, so GL hands it to programs as (r, g, b, a).
#include "d3d9_vertex_declaration.h"

#include <atomic>

namespace platform::d3d9 {

namespace {

// How one declaration type reads as a GL attribute. The bytes field serves fromFvf, which has to
// work out offsets itself; elements passed to fromElements bring their own.
struct TypeInfo {
    GLint size;
    GLenum type;
    bool normalized;
    UINT bytes;
};

bool typeInfo(BYTE type, TypeInfo& out) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: out = {1, GL_FLOAT, false, 4}; return true;
    case D3DDECLTYPE_FLOAT2: out = {2, GL_FLOAT, false, 8}; return true;
    case D3DDECLTYPE_FLOAT3: out = {3, GL_FLOAT, false, 12}; return true;
    case D3DDECLTYPE_FLOAT4: out = {4, GL_FLOAT, false, 16}; return true;
    // GL_BGRA stands in the place of a component count, and GL accepts it only with normalized
    // data, hence the true.
    case D3DDECLTYPE_D3DCOLOR: out = {GL_BGRA, GL_UNSIGNED_BYTE, true, 4}; return true;
    case D3DDECLTYPE_UBYTE4: out = {4, GL_UNSIGNED_BYTE, false, 4}; return true;
    case D3DDECLTYPE_UBYTE4N: out = {4, GL_UNSIGNED_BYTE, true, 4}; return true;
    case D3DDECLTYPE_SHORT2: out = {2, GL_SHORT, false, 4}; return true;
    case D3DDECLTYPE_SHORT4: out = {4, GL_SHORT, false, 8}; return true;
    default: return false;
    }
}

}  // namespace

VertexDeclaration::VertexDeclaration(Device* device, Holder holder) : DeviceResource(device, holder) {
    static std::atomic<uint64_t> serials{0};
    // Counting starts at 1, so 0 is never a serial. Unlike the address of a declaration, which may
    // come back after a delete, a serial stays unique; the atomic keeps it so across threads.
    serial_ = ++serials;
}

// Turns one element into an attribute and notes it in the layout. A refusal can leave layout flags
// already set, so both callers throw the whole declaration away on false.
bool VertexDeclaration::add(const D3DVERTEXELEMENT9& element) {
    TypeInfo info;
    if (!typeInfo(element.Type, info) || element.Stream >= 16) return false;
    int location = -1;
    switch (element.Usage) {
    case D3DDECLUSAGE_POSITIONT: layout_.pretransformed = true; [[fallthrough]];
    // Only position 0 has a location; a second position leaves -1 and is refused below.
    case D3DDECLUSAGE_POSITION: location = element.UsageIndex == 0 ? kAttrPosition : -1; break;
    case D3DDECLUSAGE_BLENDWEIGHT: location = kAttrBlendWeight; break;
    case D3DDECLUSAGE_BLENDINDICES: location = kAttrBlendIndices; break;
    case D3DDECLUSAGE_NORMAL: location = kAttrNormal; layout_.normal = true; break;
    case D3DDECLUSAGE_PSIZE: location = kAttrPointSize; layout_.pointSize = true; break;
    case D3DDECLUSAGE_TANGENT: location = kAttrTangent; break;
    case D3DDECLUSAGE_COLOR:
        if (element.UsageIndex > 1) return false;
        location = kAttrColor0 + element.UsageIndex;
        (element.UsageIndex == 0 ? layout_.diffuse : layout_.specular) = true;
        break;
    case D3DDECLUSAGE_TEXCOORD:
        if (element.UsageIndex > 7) return false;
        location = kAttrTexCoord0 + element.UsageIndex;
        // FLOAT1 to FLOAT4 are the lowest type values, and their size is a true component count.
        // For D3DCOLOR the size is the GL_BGRA constant, which must not land here as a count.
        layout_.texCoordSize[element.UsageIndex] = element.Type <= D3DDECLTYPE_FLOAT4 ? info.size : 4;
        // Highest index plus one, not a tally: a declaration with set 2 alone gives 3 sets, and
        // sets 0 and 1 keep size 0.
        if (element.UsageIndex + 1u > layout_.texCoordSets) layout_.texCoordSets = element.UsageIndex + 1u;
        break;
    default: return false;
    }
    if (location < 0) return false;
    attributes_.push_back({element.Stream, element.Offset, location, info.size, info.type, info.normalized});
    if (element.Stream != 0) singleStream_ = false;
    // One bit per location: position and diffuse together give 1 | 1 << 5 = 0x21.
    layout_.locationMask |= 1u << location;
    elements_.push_back(element);
    return true;
}

VertexDeclaration* VertexDeclaration::fromElements(Device* device, const D3DVERTEXELEMENT9* elements) {
    if (elements == nullptr) return nullptr;
    auto* declaration = new VertexDeclaration(device, Holder::Application);
    // Stops at the end marker, stream 0xFF, or at the maximum length if the marker is missing.
    for (UINT i = 0; i < MAXD3DDECLLENGTH && elements[i].Stream != 0xFF; ++i) {
        if (!declaration->add(elements[i])) {
            declaration->Release();
            return nullptr;
        }
    }
    return declaration;
}

// Lays the vertex out in the fixed order of FVF codes, packed without gaps, all in stream 0. The
// order of the add calls below is therefore the memory layout: XYZ, NORMAL and one two-component
// texture set lie at 0, 12 and 24 and give a stride of 32.
VertexDeclaration* VertexDeclaration::fromFvf(Device* device, DWORD fvf) {
    auto* declaration = new VertexDeclaration(device, Holder::Device);
    declaration->fvf_ = fvf;
    WORD offset = 0;
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        TypeInfo info{};
        typeInfo(type, info);
        const bool ok = declaration->add({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
        // Moves past the element just added, so the running offset ends up as the stride.
        offset = static_cast<WORD>(offset + info.bytes);
        return ok;
    };
    bool ok = true;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: ok = add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0); break;
    case D3DFVF_XYZRHW: ok = add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0); break;
    case 0: break;
    default: ok = false;  // blend weights are not used by the program
    }
    if (ok && (fvf & D3DFVF_NORMAL)) ok = add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (ok && (fvf & D3DFVF_PSIZE)) ok = add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (ok && (fvf & D3DFVF_DIFFUSE)) ok = add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (ok && (fvf & D3DFVF_SPECULAR)) ok = add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    const UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can hold more than 8, but add has locations for sets 0 to 7 only.
    for (UINT set = 0; ok && set < sets && set < 8; ++set) {
        static constexpr BYTE kTypes[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4,
                                           D3DDECLTYPE_FLOAT1};
        // Two bits per set, starting at bit 16, choose the component count. The table follows
        // their coding, where 0 means two components and 3 means one.
        ok = add(kTypes[(fvf >> (set * 2 + 16)) & 3], D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(set));
    }
    if (!ok) {
        // The device holds this declaration, so it is given up with unbind, where fromElements
        // uses Release for the application's reference.
        declaration->unbind();
        return nullptr;
    }
    declaration->fvfStride_ = offset;
    return declaration;
}

// Meant to be called twice: with null elements it reports the count, end marker included, and then
// it fills an array of that size. The incoming count is not read as a limit, so the array must
// have room for all of them.
HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (count == nullptr) return D3DERR_INVALIDCALL;
    *count = static_cast<UINT>(elements_.size()) + 1;
    if (elements == nullptr) return D3D_OK;
    for (size_t i = 0; i < elements_.size(); ++i) elements[i] = elements_[i];
    elements[elements_.size()] = D3DDECL_END();
    return D3D_OK;
}

}  // namespace platform::d3d9
