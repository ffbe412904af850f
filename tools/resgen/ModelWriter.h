// Writes models in the formats the program reads: binary models (version 4),
// model scripts and detail-level scripts, laid out by the constants the
// readers use (commonlib/models/ModelFormat.h).
#pragma once

#include "commonlib/models/Mesh.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/textures/TextureRecord.h"

#include <d3dx9math.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace resgen {

// Little-endian fields appended to a byte string.
class ByteWriter {
public:
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(uint32_t v);
    void f32(float v);
    void vec3(const D3DXVECTOR3& v);
    // w first, as the model files hold rotations.
    void quaternion(const QZCommonLib::Quaternion& q);
    void colour(const D3DXCOLOR& c);
    void text(const std::string& s) { out_ += s; }
    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

struct ModelMaterial {
    uint32_t value = 0;
    D3DXCOLOR ambient{0.3f, 0.3f, 0.3f, 1.0f};
    D3DXCOLOR diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    D3DXCOLOR specular{0.0f, 0.0f, 0.0f, 1.0f};
    float power = 0.0f;
    // Written with the 'C' tag: specular scale follows and power counts x 100.
    bool specularFlag = false;
    float specularScale = 1.0f;
    float emissiveScale = 0.0f;
    std::optional<QZCommonLib::TextureRecord> texture;
};

template <class T>
struct ModelKey {
    uint32_t frame;
    T value;
};

struct ModelNode {
    std::string name;
    // Rest pose relative to the parent; with tracks, their first key.
    D3DXVECTOR3 position{0, 0, 0};
    QZCommonLib::Quaternion rotation{1, 0, 0, 0};
    // In the parent's frame, where the program draws a node's mesh.
    std::optional<std::vector<QZCommonLib::MeshVertex>> mesh;
    std::vector<ModelKey<D3DXVECTOR3>> positionKeys;
    std::vector<ModelKey<QZCommonLib::Quaternion>> rotationKeys;
    std::vector<ModelKey<bool>> visibilityKeys;
    std::vector<ModelNode> children;
};

struct ModelFile {
    std::vector<ModelMaterial> materials;
    ModelNode root;
};

// A binary model of version 4: positions relative to the parent, meshes in
// model space. Every track ends with its last key written twice, since the
// program's look-up never shows a track's last key.
std::string writeGdt(const ModelFile& model);

// A model script: PROTO of the prototype file, then one ADDTEXTURE a texture.
struct ScriptTextureLine {
    std::string file;
    uint32_t colourKey;
};
std::string writeGds(const std::string& proto, const std::vector<ScriptTextureLine>& textures);

// A detail-level script, one LOAD line a level, nearest first.
struct LodLine {
    std::string file;
    float distance;
    bool pack;
};
std::string writeLod(const std::vector<LodLine>& lines);

}  // namespace resgen
