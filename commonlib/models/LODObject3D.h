// A model in detail levels chosen by the camera's distance, with the readers
// of detail-level scripts (".lod") and tables.
#pragma once

#include "commonlib/models/IObject3D.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class LODObject3D : public IObject3D {
public:
    // Room for count levels.
    explicit LODObject3D(int32_t count);
    ~LODObject3D() override;

    // Takes the next free level with its threshold. Returns false (and
    // deletes the level) when every slot is taken.
    bool addLevel(IObject3D* level, float threshold);

    // The level a camera distance selects: the first whose threshold is
    // greater than the distance, else the last; null without levels.
    IObject3D* levelFor(float distance) const;
    int32_t levelCount() const { return static_cast<int32_t>(levels_.size()); }
    IObject3D* level(int32_t index) const { return levels_[static_cast<size_t>(index)].get(); }
    float threshold(int32_t index) const { return thresholds_[static_cast<size_t>(index)]; }

    // Each draw goes to the same draw of the level for the distance of the
    // model's origin (the framework's matrix-stack top) from the
    // camera; without levels nothing is drawn.
    void drawPosed(IPoseControle* pose) override;
    void drawAtFrame(int32_t frame) override;
    void drawShadowVolumes(IPoseControle* pose) override;
    void drawPosedKeepMaterial(IPoseControle* pose) override;

    // The first level's; without levels an empty box and no hit.
    const BoundingBox* boundingBox() override;
    bool hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) override;

private:
    IObject3D* levelForCamera() const;

    int32_t capacity_;
    std::vector<std::unique_ptr<IObject3D>> levels_;
    std::vector<float> thresholds_;
    BoundingBox empty_;
};

// One line of a detail-level script or table.
struct LODEntry {
    const char* path;
    float distance;
    uint8_t pack;  // collapse the node tree after loading
};

// The process-wide detail mode, 2 until set: 2 keeps every level, 1 one of
// the middle, 0 the last only.
void setLODMode(int32_t mode);
int32_t lodMode();

// Reads the script at path (missing: std::runtime_error).
LODObject3D* loadLODScript(const char* path);
// Reads a script whose file names are relative to directory (drive and
// directory of the script, ending with its separator). Syntax errors throw
// "LOD loadError:<token> : <line>" as a const char*.
LODObject3D* readLODScript(std::istream& in, const std::string& directory);
// From a null-terminated table of entries.
LODObject3D* makeLODObject3D(const LODEntry* const* table);

}  // namespace QZCommonLib
