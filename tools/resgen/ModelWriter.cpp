/*
 * Serialises a model tree to a binary byte string, and texture and detail-level lists to
 * line-based script text. For the binary form, writeGdt puts out the header and the materials,
 * then hands the root to writeNode, which walks the tree depth first. Each call passes its
 * children the rest matrix built up so far, so that their mesh positions can be written in model
 * space. Everything goes through one ByteWriter in strict sequence, so the order of the calls is
 * the file's layout.
 */
#include "tools/resgen/ModelWriter.h"

#include "commonlib/models/ModelFormat.h"

#include <cstdio>
#include <cstring>

namespace resgen {

namespace fmt = QZCommonLib::modelformat;
using QZCommonLib::MeshVertex;
using QZCommonLib::Quaternion;

void ByteWriter::u32(uint32_t v) {
    // Lowest byte first whatever the host's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v) {
    uint32_t bits;
    // Copying the bits keeps the exact float and avoids the undefined behaviour of reading it
    // through an integer pointer.
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::vec3(const D3DXVECTOR3& v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
}

void ByteWriter::quaternion(const Quaternion& q) {
    // The scalar part leads, ahead of x, y and z.
    f32(q.w);
    f32(q.x);
    f32(q.y);
    f32(q.z);
}

void ByteWriter::colour(const D3DXCOLOR& c) {
    f32(c.r);
    f32(c.g);
    f32(c.b);
    f32(c.a);
}

namespace {

D3DXMATRIX localMatrix(const ModelNode& node) {
    D3DXMATRIX r, t;
    QZCommonLib::quaternionToMatrix(node.rotation, &r);
    D3DXMatrixTranslation(&t, node.position.x, node.position.y, node.position.z);
    // D3DX multiplies row vectors, so this turns first and then moves; the other order would swing
    // the position round the origin too.
    return r * t;
}

template <class T, class Write>
void writeTrack(ByteWriter& out, uint8_t tag, const std::vector<ModelKey<T>>& keys, Write value) {
    // An absent track leaves no tag at all; returning here also keeps keys.size() - 1 below from
    // wrapping.
    if (keys.empty()) return;
    out.u8(tag);
    out.u32(0);
    out.u32(0);
    // Runs one step past the end to repeat the last key, and the flag after each record is 0 only
    // on that repeat. Keys at frames 0 and 10 give 0 (1), 10 (1), 10 (0).
    for (size_t i = 0; i <= keys.size(); ++i) {
        const ModelKey<T>& key = keys[i < keys.size() ? i : keys.size() - 1];
        out.u32(key.frame);
        value(key.value);
        out.u32(i < keys.size() ? 1 : 0);
    }
}

// parentRest: the parent's rest model matrix (identity at the root).
void writeNode(ByteWriter& out, const ModelNode& node, const D3DXMATRIX& parentRest, bool root) {
    out.u32(static_cast<uint32_t>(node.children.size()));
    out.text(node.name);
    out.u8(0);
    out.u8(fmt::restPoseTag);
    out.vec3(node.position);
    out.quaternion(node.rotation);
    if (node.mesh) {
        out.u8(fmt::meshTag);
        out.u32(static_cast<uint32_t>(node.mesh->size() / 3));
        // Rounds down to whole triangles to match the count just written: 8 vertices give 2
        // triangles and 6 records.
        for (size_t i = 0; i < node.mesh->size() / 3 * 3; ++i) {
            const MeshVertex& v = (*node.mesh)[i];
            // Model space: the parent's frame placed by its rest pose (the
            // root's mesh is read as it stands).
            D3DXVECTOR3 p = v.position;
            if (!root) D3DXVec3TransformCoord(&p, &v.position, &parentRest);
            out.vec3(v.normal);
            out.f32(v.u);
            out.f32(v.v);
            out.f32(v.w);
            out.vec3(p);
        }
    }
    writeTrack(out, fmt::positionTrackTag, node.positionKeys, [&](const D3DXVECTOR3& p) { out.vec3(p); });
    writeTrack(out, fmt::rotationTrackTag, node.rotationKeys, [&](const Quaternion& q) { out.quaternion(q); });
    if (!node.visibilityKeys.empty()) {
        out.u8(fmt::visibilityTrackTag);
        out.u8(fmt::visibilityKindPlain);
        // Unlike the other two tracks, this one states its key count up front and repeats no key.
        out.u32(static_cast<uint32_t>(node.visibilityKeys.size()));
        for (const auto& key : node.visibilityKeys) {
            out.u32(key.frame);
            out.f32(key.value ? 1.0f : 0.0f);
        }
    }
    // Own pose first, then the ancestors': without rotations, a node at x = 5 under a parent at x
    // = 10 rests at 15.
    const D3DXMATRIX rest = localMatrix(node) * parentRest;
    for (const ModelNode& child : node.children) {
        out.u8(fmt::childTag);
        writeNode(out, child, rest, false);
    }
    out.u8(fmt::endOfNodeTag);
}

void writeTexture(ByteWriter& out, const QZCommonLib::TextureRecord& texture) {
    out.u32(0);
    out.u32(fmt::textureSizedKeyed);
    out.u32(texture.width);
    out.u32(texture.height);
    out.u8(texture.colourKeyed ? 1 : 0);
    // Written even when the flag before it is 0, so the record's fields stay in place.
    out.u32(texture.colourKey);
    out.text(std::string(texture.rgb.begin(), texture.rgb.end()));
}

std::string formatDistance(float distance) {
    char text[32];
    // Drops trailing zeros and keeps six significant digits: 150.0f becomes "150".
    std::snprintf(text, sizeof text, "%g", distance);
    return text;
}

}  // namespace

std::string writeGdt(const ModelFile& model) {
    ByteWriter out;
    out.u8(fmt::versionedSignature);
    out.u32(static_cast<uint32_t>(fmt::currentVersion));
    out.u32(static_cast<uint32_t>(model.materials.size()));
    for (const ModelMaterial& m : model.materials) {
        if (m.specularFlag) {
            out.u8(fmt::flaggedMaterial);
            out.u32(1);
        } else {
            out.u8(fmt::plainMaterial);
        }
        out.u32(m.value);
        out.colour(m.ambient);
        out.colour(m.diffuse);
        out.colour(m.specular);
        out.f32(m.power);
        // Present only under the flagged tag, so this test must agree with the one that chose the
        // tag.
        if (m.specularFlag) out.f32(m.specularScale);
        out.f32(m.emissiveScale);
        if (m.texture) {
            out.u8(fmt::textureFollows);
            writeTexture(out, *m.texture);
        }
    }
    out.u8(fmt::endOfMaterials);
    out.u8(fmt::nodeMarker);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    writeNode(out, model.root, identity, true);
    return out.take();
}

std::string writeGds(const std::string& proto, const std::vector<ScriptTextureLine>& textures) {
    std::string text = std::string(fmt::protoKeyword) + " : \"" + proto + "\"\n";
    // File names go between the quotes unescaped, so they must not contain a quote themselves; the
    // key is printed in decimal.
    for (const ScriptTextureLine& t : textures)
        text += std::string(fmt::addTextureKeyword) + " : \"" + t.file + "\" , " + std::to_string(t.colourKey) + "\n";
    return text;
}

std::string writeLod(const std::vector<LodLine>& lines) {
    std::string text;
    for (const LodLine& line : lines) {
        text += std::string(fmt::loadKeyword) + " : \"" + line.file + "\" , " + formatDistance(line.distance);
        if (line.pack) text += std::string(" , ") + fmt::packKeyword;
        text += "\n";
    }
    return text;
}

}  // namespace resgen
