/*
 * Reads a model's node tree from a stream, then draws it, computes its matrices, tests it against
 * a segment and flattens it. Reading brings child positions and meshes into the parent's frame,
 * and the rest of the code depends on that: a node's own transform acts on its children and not on
 * its own mesh. Position and rotation come from a track where there is one, else from the rest
 * pose. A pose supplies a frame per node and up to two extra matrices, one outside the node's
 * transform and one inside it.
 */
#include "commonlib/models/LinkedMesh.h"

#include "commonlib/models/IPoseControle.h"
#include "commonlib/models/ModelFormat.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/3Denv/ShadowVolume.h"

#include <cctype>
#include <limits>

namespace QZCommonLib {

namespace {

constexpr const char* kIllegalNode = "Illegal Node stream";
constexpr const char* kIllegalChildCount = "Illegal chilelens count";

D3DXMATRIX rotationMatrix(const Quaternion& q) {
    D3DXMATRIX m;
    quaternionToMatrix(q, &m);
    return m;
}

D3DXMATRIX translationMatrix(const D3DXVECTOR3& p) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, p.x, p.y, p.z);
    return m;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, and plain char may be signed,
        // hence the unsigned char.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Collects nodes in visiting order, so a node's place in the list is its pre-order number.
class MakeIndex : public INodeFunction {
public:
    void visit(LinkedMesh* node) override { indices_.push_back(node); }
    std::vector<LinkedMesh*> indices_;
};

}  // namespace

LinkedMesh::LinkedMesh() {
    // D3DXMATRIX's default constructor leaves the elements unset, and nodes made by
    // collapseSubtree do not run computeBaseMatrix.
    D3DXMatrixIdentity(&baseMatrix_);
}

LinkedMesh::LinkedMesh(ModelReader& in, int32_t version) : LinkedMesh() {
    readNode(in, D3DXVECTOR3(0, 0, 0), version, 0);
}

LinkedMesh::~LinkedMesh() = default;

// ---------------------------------------------------------------- reading

void LinkedMesh::readNode(ModelReader& in, const D3DXVECTOR3& parentPosition, int32_t version, int depth) {
    // The reader's failure text is swapped for the length of this node and put back at the end, so
    // the caller's own text is in force again after a successful read.
    const char* previousFailure = in.failure();
    in.setFailure(kIllegalNode);
    // The root is depth 0, so depth 256 is still read and 257 is refused before it can recurse
    // further.
    if (depth > maxDepth) in.fail();
    const uint32_t slots = in.u32();
    // Larger counts would turn negative in the signed childCount_.
    if (slots > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) in.fail();
    childCount_ = static_cast<int32_t>(slots);
    // Slots are not allocated up front: the count comes from the file.
    const bool named = in.cString(&name_);
    // The node ends at its end tag or at the end of the data; both are accepted. When cString
    // returned false, no tag is read.
    while (named && !in.atEnd()) {
        const uint8_t tag = in.u8();
        if (tag == modelformat::endOfNodeTag) break;
        switch (tag) {
        // The rest pose has to come before the child records, because children use it while they
        // are being read. The rotation is stored with w first.
        case modelformat::restPoseTag:
            position_.x = in.f32();
            position_.y = in.f32();
            position_.z = in.f32();
            rotation_.w = in.f32();
            rotation_.x = in.f32();
            rotation_.y = in.f32();
            rotation_.z = in.f32();
            break;
        case modelformat::childTag: {
            // With two slots the third child record throws; fewer children than slots are
            // accepted.
            if (children_.size() >= slots) throw kIllegalChildCount;
            auto child = std::make_unique<LinkedMesh>();
            // The parent link must be set before the child reads, since its mesh conversion climbs
            // the links. position_ is passed on as the file stores it: the subtraction after the
            // loop has not run yet, and older versions need the model-space value.
            child->parent_ = this;
            LinkedMesh* c = child.get();
            children_.push_back(std::move(child));
            c->readNode(in, position_, version, depth + 1);
            break;
        }
        case modelformat::meshTag:
            mesh_ = std::make_unique<Mesh>(Mesh::readFromStream(in));
            // In older versions a shift by the parent's position is enough: with the parent at x =
            // 10, a vertex at x = 12 moves to x = 2. The root gets a zero position, so its mesh
            // stays put.
            if (version < modelformat::relativePositionsVersion) {
                D3DXMATRIX back;
                D3DXMatrixTranslation(&back, -parentPosition.x, -parentPosition.y, -parentPosition.z);
                mesh_->toLocal(back);
            } else if (parent_) {
                // Model space into the frame the mesh is drawn in: the parent's.
                D3DXMATRIX rest, inverse;
                parent_->getRestModelMatrix(&rest);
                // Without an inverse D3DXMatrixInverse returns null, and the mesh keeps its
                // coordinates as read.
                if (D3DXMatrixInverse(&inverse, nullptr, &rest)) mesh_->toLocal(inverse);
            }
            break;
        case modelformat::positionTrackTag:
            positionTrack_ = KeyTrack::read(in, 3);
            break;
        case modelformat::rotationTrackTag:
            rotationTrack_ = KeyTrack::read(in, 4);
            break;
        case modelformat::visibilityTrackTag:
            visibilityTrack_ = VisibilityTrack::read(in);
            break;
        default:
            in.fail();
        }
    }
    // Older versions store model-space positions: a parent at 10 and a child at 12 leave 2 for the
    // child.
    if (parent_ && version < modelformat::relativePositionsVersion) position_ -= parentPosition;
    computeBaseMatrix();
    in.setFailure(previousFailure);
}

void LinkedMesh::computeBaseMatrix() {
    // Frame 0 of a track replaces the rest pose, so position_, rotation_ and baseMatrix_ agree
    // afterwards. This runs after the node's children are read, so their meshes were converted
    // with the rest pose from the record.
    if (positionTrack_) position_ = positionTrack_->positionAt(0);
    if (rotationTrack_) rotation_ = rotationTrack_->rotationAt(0);
    baseMatrix_ = localMatrixAt(0);
}

// ---------------------------------------------------------------- pose at a frame

D3DXVECTOR3 LinkedMesh::positionAt(int32_t frame) const {
    return positionTrack_ ? positionTrack_->positionAt(frame) : position_;
}

Quaternion LinkedMesh::rotationAt(int32_t frame) const {
    return rotationTrack_ ? rotationTrack_->rotationAt(frame) : rotation_;
}

bool LinkedMesh::isVisibleAt(int32_t frame) const {
    return !visibilityTrack_ || visibilityTrack_->isVisible(frame);
}

D3DXMATRIX LinkedMesh::localMatrixAt(int32_t frame) const {
    // With row vectors the left factor applies first: the rotation is about the node's own origin,
    // and the result is then moved.
    return rotationMatrix(rotationAt(frame)) * translationMatrix(positionAt(frame));
}

// ---------------------------------------------------------------- drawing

void LinkedMesh::drawAtFrame(int32_t frame) const {
    draw(frame, nullptr, false);
}

void LinkedMesh::drawPosed(IPoseControle* pose) const {
    draw(0, pose, false);
}

void LinkedMesh::drawShadowVolumes(IPoseControle* pose) const {
    if (isShadowVolumeReady()) draw(0, pose, true);
}

void LinkedMesh::draw(int32_t frame, IPoseControle* pose, bool volumes) const {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    if (pose) {
        // Applied before the mesh is drawn, so it moves this node's mesh and its children.
        // localMatrix, further down, comes after the mesh and moves the children alone.
        if (const D3DXMATRIX* p = pose->parentMatrix(this)) framework->multMatrix(*p);
        // The pose's frame for this node replaces the one handed down by the parent. Without
        // tracks the frame makes no difference, so 0 will do.
        frame = hasAnyTrack() ? pose->frame(this) : 0;
    }
    // Invisibility hides this node's mesh alone; the walk still goes on to the children.
    if (mesh_ && isVisibleAt(frame)) {
        if (!volumes) {
            mesh_->draw();
        } else {
            // Built once and kept, in a mutable member because drawing is const. A later change to
            // the mesh would not reach the stored volume.
            if (!shadowVolume_)
                shadowVolume_ = std::make_unique<ShadowVolumeMesh>(makeShadowVolume(mesh_->vertices()));
            drawShadowVolumeMesh(*shadowVolume_);
        }
    }
    if (!children_.empty()) {
        // baseMatrix_ is R x T computed once, enough for a node whose position and rotation do not
        // vary; a visibility track alone does not matter here. With a track the outer factor, the
        // translation, goes on the stack before the rotation.
        if (!hasTrack()) {
            framework->multMatrix(baseMatrix_);
        } else {
            const D3DXVECTOR3 p = positionAt(frame);
            framework->translate(p.x, p.y, p.z);
            framework->multMatrix(rotationMatrix(rotationAt(frame)));
        }
        if (pose)
            if (const D3DXMATRIX* l = pose->localMatrix(this)) framework->multMatrix(*l);
        for (const auto& child : children_) child->draw(frame, pose, volumes);
    }
    framework->popMatrix();
}

// ---------------------------------------------------------------- matrices

D3DXMATRIX* LinkedMesh::getWorldMatrix(D3DXMATRIX* out, int32_t frame) const {
    *out = localMatrixAt(frame);
    // Climbs to the root, evaluating each ancestor at the same frame.
    if (parent_) {
        D3DXMATRIX above;
        *out = *out * *parent_->getWorldMatrix(&above, frame);
    }
    return out;
}

D3DXMATRIX* LinkedMesh::getPosedWorldMatrix(D3DXMATRIX* out, IPoseControle* pose) const {
    // The product is localMatrix x R x T x parentMatrix x the parent's, with the same factors that
    // draw stacks. Each ancestor takes its own frame from the pose, which must not be null.
    const int32_t frame = pose->frame(this);
    D3DXMATRIX m = translationMatrix(positionAt(frame));
    if (const D3DXMATRIX* p = pose->parentMatrix(this)) m = m * *p;
    m = rotationMatrix(rotationAt(frame)) * m;
    if (const D3DXMATRIX* l = pose->localMatrix(this)) m = *l * m;
    if (parent_) {
        D3DXMATRIX above;
        m = m * *parent_->getPosedWorldMatrix(&above, pose);
    }
    *out = m;
    return out;
}

// Built from position_ and rotation_ because readNode calls this on ancestors that are still being
// read, when their baseMatrix_ is still the identity.
D3DXMATRIX* LinkedMesh::getRestModelMatrix(D3DXMATRIX* out) const {
    *out = rotationMatrix(rotation_) * translationMatrix(position_);
    if (parent_) {
        D3DXMATRIX above;
        *out = *out * *parent_->getRestModelMatrix(&above);
    }
    return out;
}

// ---------------------------------------------------------------- queries

bool LinkedMesh::hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) const {
    // The pose must not be null here, unlike in draw. The box is tested with the matrix handed in;
    // the node's own transform is added further down, for the children.
    const int32_t frame = hasAnyTrack() ? pose->frame(this) : 0;
    if (mesh_ && !mesh_->empty() && isVisibleAt(frame) && mesh_->box().intersectsTransformed(matrix, query))
        return true;
    D3DXMATRIX m = translationMatrix(positionAt(frame));
    if (const D3DXMATRIX* p = pose->parentMatrix(this)) m = m * *p;
    m = rotationMatrix(rotationAt(frame)) * m * matrix;
    if (const D3DXMATRIX* l = pose->localMatrix(this)) m = *l * m;
    // Stops at the first box hit in tree order, which need not be the nearest along the segment.
    for (const auto& child : children_)
        if (child->hitTest(query, m, pose)) return true;
    return false;
}

LinkedMesh* LinkedMesh::findNode(const std::string& name) {
    // The starting node is compared too; among duplicate names the first in pre-order wins.
    if (equalsIgnoringCase(name_, name)) return this;
    for (const auto& child : children_)
        if (LinkedMesh* found = child->findNode(name)) return found;
    return nullptr;
}

void LinkedMesh::forEachNode(INodeFunction& function) {
    function.visit(this);
    // A visitor must not add or remove children of a node being walked, as that would invalidate
    // this loop's iterators.
    for (const auto& child : children_) child->forEachNode(function);
}

int32_t LinkedMesh::numberNodes() {
    // A root with children A and B, where A has a child C, gives root 0, A 1, C 2, B 3. The
    // numbers are not updated when the tree changes.
    MakeIndex numbering;
    forEachNode(numbering);
    for (size_t i = 0; i < numbering.indices_.size(); ++i) numbering.indices_[i]->index_ = static_cast<int32_t>(i);
    return static_cast<int32_t>(numbering.indices_.size());
}

// ---------------------------------------------------------------- collapsing

std::unique_ptr<LinkedMesh> LinkedMesh::collapse(int depth) {
    if (children_.empty()) return collapseSubtree(this);
    auto node = std::make_unique<LinkedMesh>();
    node->position_ = position_;
    node->rotation_ = rotation_;
    node->name_ = name_;
    node->childCount_ = childCount_;
    // Tracks are not copied, so draw takes baseMatrix_ for this node; left at the identity, it
    // would lose the node's transform for the children.
    node->baseMatrix_ = baseMatrix_;
    bool childMesh = false;
    // One direct child with a mesh is enough to flatten every child's subtree, each into one node.
    // If none has a mesh, this node stays as a joint and the choice is made again one level down.
    for (const auto& child : children_) childMesh = childMesh || child->mesh_;
    for (const auto& child : children_) {
        auto collapsed = childMesh ? collapseSubtree(child.get()) : child->collapse(depth + 1);
        collapsed->parent_ = node.get();
        node->children_.push_back(std::move(collapsed));
    }
    return node;
}

std::unique_ptr<LinkedMesh> LinkedMesh::collapseSubtree(LinkedMesh* node) {
    std::vector<MeshVertex> vertices;
    gatherTriangles(node, &vertices);
    auto flat = std::make_unique<LinkedMesh>();
    // The new node keeps its identity pose and empty name. That suits the mesh, since
    // gatherTriangles returns vertices in the frame of the node's parent, where a mesh lies. A
    // subtree without meshes still gets a Mesh, made from an empty list.
    flat->mesh_ = std::make_unique<Mesh>(Mesh::fromVertices(vertices));
    return flat;
}

void LinkedMesh::gatherTriangles(LinkedMesh* node, std::vector<MeshVertex>* out) {
    node->position_ = node->positionAt(0);
    node->rotation_ = node->rotationAt(0);
    const D3DXMATRIX m = rotationMatrix(node->rotation_) * translationMatrix(node->position_);
    // Vertices from below arrive in this node's frame, and m carries them into its parent's. With
    // this node at x = 10 and a child at x = 2, a vertex at 1 in the child's own mesh ends at 11,
    // and one at 1 in a grandchild's mesh at 1 + 2 + 10 = 13.
    for (const auto& child : node->children_) {
        std::vector<MeshVertex> below;
        gatherTriangles(child.get(), &below);
        for (MeshVertex& v : below) {
            D3DXVECTOR3 p, n;
            D3DXVec3TransformCoord(&p, &v.position, &m);
            // Normals are directions: this call leaves out the translation, which would bend them.
            D3DXVec3TransformNormal(&n, &v.normal, &m);
            v.position = p;
            v.normal = n;
        }
        out->insert(out->end(), below.begin(), below.end());
    }
    // Added without m, because the node's own mesh already lies in the parent's frame.
    if (node->mesh_) out->insert(out->end(), node->mesh_->vertices().begin(), node->mesh_->vertices().end());
}

}  // namespace QZCommonLib
