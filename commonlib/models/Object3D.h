// One loaded model: a binary model file (".gdt") or a model script (".gds")
// that takes the node tree of a binary model and adds textures from image
// files.
#pragma once

#include "commonlib/maths/BoundingBox.h"
#include "commonlib/models/IObject3D.h"
#include "commonlib/models/LinkedMesh.h"
#include "commonlib/models/Material.h"
#include "commonlib/textures/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

// Whether textures inside binary model files are made as VariableSizeTexture
// (reduced and compressed by the texture settings) or as Texture: true
// exactly in battle mode 2. Written at start-up with the battle mode; read
// as each binary model is loaded. False until set.
void setTextureVariant(bool variableSize);
bool textureVariant();

// An image file a model script adds: its path, the colour key passed along
// (keying is off) and the texture made from it.
struct ScriptTexture {
    std::string path;
    uint32_t colourKey;
    std::unique_ptr<Texture> texture;
};

class Object3D : public IObject3D {
public:
    // Reads the file: a script when the name ends in ".gds" (any case) with
    // at least one character before it, else a binary model. A missing file
    // throws std::runtime_error; malformed content throws its message as a
    // const char* ("Illega GDT file", "Illegal GDM file format",
    // "Illegal Node stream", "Illegal GDS file format:...").
    explicit Object3D(const char* path);
    ~Object3D() override;

    // Each draw applies material 0 (when there is one) and leaves it as the
    // current material, and the selected texture over it;
    // drawPosedKeepMaterial applies only the texture.
    void drawPosed(IPoseControle* pose) override;
    void drawAtFrame(int32_t frame) override;
    void drawPosedKeepMaterial(IPoseControle* pose) override;
    // The meshes' shadow volumes, posed, inside the caller's pass of the
    // shadow-volume effect; no material or texture is applied.
    void drawShadowVolumes(IPoseControle* pose) override;
    const BoundingBox* boundingBox() override { return &box_; }
    bool hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) override;

    // Replaces the node tree by its collapsed form (one mesh per subtree that
    // carries meshes, as at key frame 0), then recomputes box and node count.
    void collapse();
    // Selects texture index of the script's list; out of range: none.
    void selectTexture(int32_t index);
    // Makes material index current and applies it (modulate) unless it is
    // already current; a null entry becomes current without being applied;
    // an index past the count does nothing.
    void applyMaterial(uint32_t index);
    // The material last applied; null after a draw that found none.
    SimpleMaterial* currentMaterial() const { return currentMaterial_; }

    // The count the file gives; entries past those it holds, and entries
    // after an early end of the list, are null.
    uint32_t materialCount() const { return materialCount_; }
    SimpleMaterial* material(uint32_t index) const;
    LinkedMesh* root() const { return root_.get(); }
    int32_t nodeCount() const { return nodeCount_; }
    const std::vector<ScriptTexture>& textures() const { return textures_; }
    const ScriptTexture* selectedTexture() const;
    const std::string& fileName() const { return fileName_; }

    // Whether a path names a model script.
    static bool isScriptName(const std::string& path);

private:
    void readBinary(const std::string& path, bool prototype);
    void readScript(const std::string& path);
    void computeBox();
    // Material 0 becomes current, applied when it exists.
    void applyFirstMaterial();
    void applySelectedTexture() const;

    uint32_t materialCount_ = 0;
    std::vector<std::unique_ptr<SimpleMaterial>> materials_;
    std::unique_ptr<LinkedMesh> root_;
    int32_t nodeCount_ = 0;
    SimpleMaterial* currentMaterial_ = nullptr;
    std::vector<ScriptTexture> textures_;
    int32_t selectedTexture_ = -1;
    BoundingBox box_;
    std::string fileName_;
};

}  // namespace QZCommonLib
