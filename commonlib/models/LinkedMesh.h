// A node of a model's tree: a rest pose relative to the parent, optional
// key-frame tracks and an optional mesh. A node's mesh lies in its parent's
// frame; the node's own transform moves its children (and what hangs on it).
// Matrices are row-vector matrices: a vertex is transformed as v x M.
#pragma once

#include "commonlib/maths/BoundingBox.h"
#include "commonlib/models/KeyTrack.h"
#include "commonlib/models/Mesh.h"
#include "commonlib/models/ModelReader.h"
#include "commonlib/maths/Quaternion.h"

#include <d3dx9math.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class IPoseControle;
class LinkedMesh;
struct ShadowVolumeMesh;

// A visitor of forEachNode.
class INodeFunction {
public:
    virtual ~INodeFunction() = default;
    virtual void visit(LinkedMesh* node) = 0;
};

class LinkedMesh {
public:
    // Deeper trees than this are refused as malformed: the reader recurses
    // once per level and a crafted file could otherwise exhaust the stack.
    static constexpr int maxDepth = 256;

    // An empty node: identity rest pose, no name, no children.
    LinkedMesh();
    // Reads the root node record of a model file of the given version.
    // Throws "Illegal Node stream" for unknown tags and short reads,
    // "Illegal chilelens count" for more children than slots.
    LinkedMesh(ModelReader& in, int32_t version);
    ~LinkedMesh();
    LinkedMesh(const LinkedMesh&) = delete;
    LinkedMesh& operator=(const LinkedMesh&) = delete;

    // ------------------------------------------------------------ drawing
    // Through the framework's matrix stack and device, on the main thread.

    // Draws every visible mesh of the tree at the key frame.
    void drawAtFrame(int32_t frame) const;
    // Draws the tree at the pose's frames, with its extra transforms.
    void drawPosed(IPoseControle* pose) const;
    // The same walk drawing each visible mesh's shadow volume
    // (drawShadowVolumeMesh) in place of the mesh, inside the caller's pass
    // of the shadow-volume effect. A node's volume is made from its mesh at
    // the first such draw; nothing is drawn while the effect is not ready.
    void drawShadowVolumes(IPoseControle* pose) const;

    // ------------------------------------------------------------ matrices
    // Frames of the node's children in model space (the caller's placement
    // is not included).

    // R(rotation at f) x T(position at f) x the parent's.
    D3DXMATRIX* getWorldMatrix(D3DXMATRIX* out, int32_t frame) const;
    D3DXMATRIX* getPosedWorldMatrix(D3DXMATRIX* out, IPoseControle* pose) const;
    D3DXMATRIX* getRestModelMatrix(D3DXMATRIX* out) const;

    // ------------------------------------------------------------ queries

    // Whether the segment hits the box of a visible mesh of the tree placed
    // by matrix and posed by pose; on a hit the segment is cut at the entry.
    bool hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) const;
    // Pre-order; names compared ignoring (ASCII) case.
    LinkedMesh* findNode(const std::string& name);
    // Visits this node, then each child's subtree in order.
    void forEachNode(INodeFunction& function);
    // Numbers the tree in pre-order from 0; returns the node count.
    int32_t numberNodes();
    // The tree flattened for a detail level: every subtree whose nodes carry
    // meshes becomes one node with one mesh, as the tree looks at key frame
    // 0, without tracks. The source tree's rest poses take their frame-0
    // values.
    std::unique_ptr<LinkedMesh> collapse(int depth);

    // ------------------------------------------------------------ pose at a frame

    bool hasTrack() const { return positionTrack_ || rotationTrack_; }
    bool hasAnyTrack() const { return hasTrack() || visibilityTrack_; }
    D3DXVECTOR3 positionAt(int32_t frame) const;
    Quaternion rotationAt(int32_t frame) const;
    // True without a visibility track.
    bool isVisibleAt(int32_t frame) const;

    // ------------------------------------------------------------ fields

    const D3DXVECTOR3& position() const { return position_; }
    const Quaternion& rotation() const { return rotation_; }
    const Mesh* mesh() const { return mesh_.get(); }
    const std::string& name() const { return name_; }
    // Slots for children; children() holds those the file filled.
    int32_t childCount() const { return childCount_; }
    const std::vector<std::unique_ptr<LinkedMesh>>& children() const { return children_; }
    const KeyTrack* positionTrack() const { return positionTrack_.get(); }
    const KeyTrack* rotationTrack() const { return rotationTrack_.get(); }
    const VisibilityTrack* visibilityTrack() const { return visibilityTrack_.get(); }
    LinkedMesh* parent() const { return parent_; }
    int32_t index() const { return index_; }
    int32_t attribute() const { return attribute_; }
    void setAttribute(int32_t value) { attribute_ = value; }
    const D3DXMATRIX& baseMatrix() const { return baseMatrix_; }

private:
    void readNode(ModelReader& in, const D3DXVECTOR3& parentPosition, int32_t version, int depth);
    void computeBaseMatrix();
    // The shared walk of the draws; pose is null for drawAtFrame.
    void draw(int32_t frame, IPoseControle* pose, bool volumes) const;
    // The local matrix R x T of the node at a frame.
    D3DXMATRIX localMatrixAt(int32_t frame) const;
    static std::unique_ptr<LinkedMesh> collapseSubtree(LinkedMesh* node);
    static void gatherTriangles(LinkedMesh* node, std::vector<MeshVertex>* out);

    D3DXVECTOR3 position_ = {0, 0, 0};
    Quaternion rotation_ = {1, 0, 0, 0};
    std::unique_ptr<Mesh> mesh_;
    mutable std::unique_ptr<ShadowVolumeMesh> shadowVolume_;
    std::string name_;
    int32_t childCount_ = 0;
    std::vector<std::unique_ptr<LinkedMesh>> children_;
    std::unique_ptr<KeyTrack> positionTrack_;
    std::unique_ptr<KeyTrack> rotationTrack_;
    std::unique_ptr<VisibilityTrack> visibilityTrack_;
    LinkedMesh* parent_ = nullptr;
    int32_t index_ = 0;
    int32_t attribute_ = 0;
    D3DXMATRIX baseMatrix_;
};

}  // namespace QZCommonLib
