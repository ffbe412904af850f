/*
 * Builds a drawable model from a binary file, or from a script that names one and adds image
 * textures. Both routes end in readBinary, which fills the material list and the node tree, and a
 * successful load always leaves root_ set; drawing, hit tests and collapse use it without a check.
 * Drawing sets up material and texture state here and leaves the walk over the nodes to the tree.
 * The box and node count are derived from the tree, so whatever replaces root_ must refresh both.
 */
#include "commonlib/models/Object3D.h"

#include "commonlib/resources/ArcStream.h"
#include "commonlib/base/DebugStream.h"
#include "commonlib/models/ModelFormat.h"
#include "commonlib/models/ModelReader.h"
#include "commonlib/models/ModelScript.h"
#include "commonlib/resources/TextScanner.h"
#include "commonlib/textures/VariableSizeTexture.h"

#include <cp932.h>

#include <atomic>
#include <cfloat>
#include <stdexcept>
#include <strings.h>

namespace QZCommonLib {

namespace {

constexpr const char* kIllegalGdm = "Illegal GDM file format";
constexpr const char* kIllegalGds = "Illegal GDS file format";

// The ids start at 0 because readScript takes a negative id to mean that the word is no keyword.
enum ScriptKeyword { kProto, kAddMotion, kAddTexture };
const TextScannerKeyword kScriptKeywords[] = {
    {modelformat::protoKeyword, kProto},
    {modelformat::addMotionKeyword, kAddMotion},
    {modelformat::addTextureKeyword, kAddTexture},
    {nullptr, 0},
};

// Widens the model's box by the box of every mesh, placed by its parent's
// frame at key frame 0 (the frame the mesh is drawn in).
class BBOXCreateNodeFunction : public INodeFunction {
public:
    void visit(LinkedMesh* node) override {
        const Mesh* mesh = node->mesh();
        // An empty mesh has only a default box that describes no vertices, so it must not widen
        // the result.
        if (!mesh || mesh->empty()) return;
        D3DXMATRIX frame;
        if (node->parent())
            node->parent()->getWorldMatrix(&frame, 0);
        else
            D3DXMatrixIdentity(&frame);
        // All eight corners are needed, as a rotation can make any of them the extreme. Turn a
        // unit square by 45 degrees: corners (0,0) and (1,1) both land on x = 0, while the other
        // two reach x = -0.71 and 0.71. The outcome encloses the mesh but can be larger than a box
        // taken from its vertices.
        for (int i = 0; i < BoundingBox::kCornerCount; ++i) {
            D3DXVECTOR3 p;
            D3DXVec3TransformCoord(&p, &mesh->box().corner(i), &frame);
            D3DXVec3Minimize(&min, &min, &p);
            D3DXVec3Maximize(&max, &max, &p);
        }
    }
    // Reversed limits, so the first corner visited replaces both.
    D3DXVECTOR3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    D3DXVECTOR3 min{FLT_MAX, FLT_MAX, FLT_MAX};
};

class MakeAnimCount : public INodeFunction {
public:
    void visit(LinkedMesh* node) override {
        if (node->mesh()) ++count;
    }
    int32_t count = 0;
};

// Atomic because models load on more than one thread, and each binary load reads it.
std::atomic<bool> variableSizeTextures{false};

}  // namespace

void setTextureVariant(bool variableSize) { variableSizeTextures = variableSize; }
bool textureVariant() { return variableSizeTextures; }

bool Object3D::isScriptName(const std::string& path) {
    return path.size() >= 5 && strcasecmp(path.c_str() + path.size() - 4, ".gds") == 0;
}

Object3D::Object3D(const char* path) : fileName_(path) {
    if (isScriptName(fileName_))
        readScript(fileName_);
    else
        readBinary(fileName_, false);
    // Neither reader sets the count, so it is taken here, once the tree is complete.
    nodeCount_ = root_->numberNodes();
}

Object3D::~Object3D() = default;

SimpleMaterial* Object3D::material(uint32_t index) const {
    // Checks the entries really held, not materialCount_, which can be larger; callers must expect
    // null.
    return index < materials_.size() ? materials_[index].get() : nullptr;
}

const ScriptTexture* Object3D::selectedTexture() const {
    // The index needs no range check here: selectTexture stores only valid ones or -1, and
    // textures_ never shrinks.
    return selectedTexture_ >= 0 ? &textures_[static_cast<size_t>(selectedTexture_)] : nullptr;
}

void Object3D::selectTexture(int32_t index) {
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // two textures, 0 and 1 are kept and 2 gives -1, meaning none.
    selectedTexture_ = index >= 0 && static_cast<size_t>(index) < textures_.size() ? index : -1;
}

bool Object3D::hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) {
    return root_->hitTest(query, matrix, pose);
}

// ---------------------------------------------------------------- drawing

void Object3D::applyFirstMaterial() {
    // Cleared first, so a model without a material 0 does not keep the one from an earlier draw as
    // current. Material 0 is applied even if it was current already, since other drawing may have
    // changed the device's state in between.
    currentMaterial_ = nullptr;
    if (materialCount_ != 0 && material(0)) {
        currentMaterial_ = material(0);
        currentMaterial_->apply(D3DTOP_MODULATE);
    }
}

void Object3D::applyMaterial(uint32_t index) {
    // An index between the entries held and materialCount_ passes this test with a null material.
    // It becomes current, so the next call with a real material applies it again.
    if (index >= materialCount_ || material(index) == currentMaterial_) return;
    currentMaterial_ = material(index);
    if (currentMaterial_) currentMaterial_->apply(D3DTOP_MODULATE);
}

void Object3D::applySelectedTexture() const {
    if (const ScriptTexture* selected = selectedTexture()) selected->texture->apply(D3DTOP_MODULATE);
}

void Object3D::drawPosed(IPoseControle* pose) {
    applyFirstMaterial();
    applySelectedTexture();
    root_->drawPosed(pose);
}

void Object3D::drawAtFrame(int32_t frame) {
    applySelectedTexture();
    applyFirstMaterial();
    root_->drawAtFrame(frame);
}

void Object3D::drawShadowVolumes(IPoseControle* pose) {
    root_->drawShadowVolumes(pose);
}

void Object3D::drawPosedKeepMaterial(IPoseControle* pose) {
    applySelectedTexture();
    root_->drawPosed(pose);
}

// ---------------------------------------------------------------- binary models

void Object3D::readBinary(const std::string& path, bool prototype) {
    iweakstream in(path, std::ios::in | std::ios::binary);
    if (!in) throw std::runtime_error(platform::utf8ToCp932("ファイル \"") + path +
                                      platform::utf8ToCp932("\" がありませｎ\n"));
    // Any read past the end throws this text for as long as the reader's failure text is not
    // changed.
    ModelReader reader(in, in.size(), kIllegalGdm);
    int32_t version = 0;
    const uint8_t signature = reader.u8();
    if (signature == modelformat::versionedSignature)
        version = reader.i32();
    else if (signature != modelformat::unversionedSignature)
        throw "Illega GDT file";

    // A later PROTO replaces what an earlier one read.
    materials_.clear();
    root_.reset();
    // The list grows as entries are read: the count is the file's claim and
    // may exceed what an early 'e' leaves.
    materialCount_ = reader.u32();
    // Declared outside the loop because a tag other than 'c' or 'C' reuses the previous entry's
    // flag: after 'C' with flag 1, such an entry is read with flag 1 too.
    int32_t flag = 0;
    // Read once, so all textures of this file are made the same way even if the setting changes
    // during the load.
    const bool variableSize = textureVariant();
    uint8_t tag = reader.u8();
    // The loop stays one tag ahead: each pass starts with its entry's tag already read and ends by
    // reading the next. After the last entry that extra tag is the closing 'e', so the read below
    // finds 'N'. With a count of 3 and an 'e' after two entries, the list holds 2 while
    // materialCount_ stays 3, and material(2) returns null.
    for (uint32_t i = 0; i < materialCount_ && tag != modelformat::endOfMaterials; ++i) {
        if (tag == modelformat::plainMaterial)
            flag = 0;
        else if (tag == modelformat::flaggedMaterial)
            flag = reader.i32();
        // Prototype entries carry no texture part, so the byte after one is already the next tag.
        // Testing it for 't' would misread the list.
        if (prototype) {
            materials_.push_back(std::make_unique<SimpleMaterial>(reader, flag));
            tag = reader.u8();
            continue;
        }
        auto material = std::make_unique<Material>(reader, flag);
        tag = reader.u8();
        if (tag == modelformat::textureFollows) {
            material->setTextureRecord(std::make_unique<TextureRecord>(TextureRecord::read(reader)), variableSize);
            tag = reader.u8();
        }
        materials_.push_back(std::move(material));
    }
    if (reader.u8() != modelformat::nodeMarker) throw kIllegalGdm;
    root_ = std::make_unique<LinkedMesh>(reader, version);
    // Needs the finished tree, since it visits every node from root_.
    computeBox();
}

void Object3D::computeBox() {
    BBOXCreateNodeFunction extremes;
    root_->forEachNode(extremes);
    box_ = BoundingBox(extremes.min.x, extremes.max.x, extremes.min.y, extremes.max.y, extremes.min.z,
                       extremes.max.z);
}

void Object3D::collapse() {
    // The new tree is complete before the assignment destroys the old one; a pointer obtained
    // earlier from root() is invalid afterwards.
    root_ = root_->collapse(0);
    computeBox();
    nodeCount_ = root_->numberNodes();
    MakeAnimCount meshes;
    root_->forEachNode(meshes);
    basic_dbg_ostream log;
    log << "opt(" << fileName_ << ":" << meshes.count << ")" << std::endl;
}

// ---------------------------------------------------------------- model scripts

void Object3D::readScript(const std::string& path) {
    const std::string directory = scriptDirectory(path);
    iweakstream in(path, std::ios::in);
    if (!in) throwMissingScript(path);
    TextScanner scanner(in, kScriptKeywords);
    while (scanner.next() != TextScanner::EndOfInput) {
        if (scanner.kind != TextScanner::Word || scanner.id < 0) throwScriptError(kIllegalGds, scanner);
        if (scanner.id == kAddMotion) throwScriptError("ADDMOTION must need PROTOTYPE", scanner);
        const int32_t keyword = scanner.id;
        scanner.next();
        if (!scanner.acceptChar(':') || scanner.kind != TextScanner::QuotedString)
            throwScriptError(kIllegalGds, scanner);
        // File names in a script are relative to the script's own directory, not to the working
        // directory.
        const std::string file = directory + scanner.text;
        if (keyword == kProto) {
            // Replaces materials and tree but leaves textures_ alone, so PROTO may stand before or
            // after the ADDTEXTURE lines.
            readBinary(file, true);
            continue;
        }
        uint32_t key = 0;
        // The key is optional: a file name followed by a comma and 255 gives key 255, and without
        // the comma the key stays 0.
        if (scanner.next() == TextScanner::Character && scanner.text == ",") {
            // Token kinds are tested as bits here, so a token that has other kind bits set besides
            // Integer is accepted too.
            if (!(scanner.next() & TextScanner::Integer)) throwScriptError("Bad Texture cromakey", scanner);
            key = static_cast<uint32_t>(scanner.intValue);
        } else {
            // The token read while looking for a comma belongs to the next statement; unless it is
            // handed back, the loop would skip that keyword.
            scanner.pushBack();
        }
        // Made now, on the framework's device (VariableSizeTexture's errors
        // fail the load).
        textures_.push_back({file, key, std::make_unique<VariableSizeTexture>(file.c_str(), false, key)});
    }
    // A script without PROTO has no node tree to draw or test: refuse it
    // rather than leave the model without one.
    if (!root_) throwScriptError(kIllegalGds, scanner);
    // Makes the first texture the default; a script that adds none ends up with no selection.
    selectTexture(0);
}

}  // namespace QZCommonLib
