/*
 * Builds multi-level models from a script or a table and, at each draw, forwards to the one level
 * that suits the model's distance from the camera. The readers consult the global detail mode
 * while building: it decides which lines or entries become levels, and the models of the dropped
 * ones are not loaded. The draws go through levelForCamera, which works from the framework's
 * matrix stack and view matrix, so the model's placement must be on the stack before the call.
 * Bounds and hit tests use the first level, whatever the distance.
 */
#include "commonlib/models/LODObject3D.h"

#include "commonlib/resources/ArcStream.h"
#include "commonlib/models/ModelFormat.h"
#include "commonlib/models/ModelScript.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/resources/TextScanner.h"

#include <algorithm>

namespace QZCommonLib {

namespace {

// Read while a script or table is turned into levels; a later change leaves models already built
// as they are.
int32_t g_lodMode = 2;

constexpr const char* kLodError = "LOD loadError";
enum LodKeyword { kLoad, kPack };
const TextScannerKeyword kLodKeywords[] = {
    {modelformat::loadKeyword, kLoad},
    {modelformat::packKeyword, kPack},
    {nullptr, 0},
};

struct ScriptLine {
    std::string path;
    float distance;
    bool pack;
};

// The script's directory already ends in a separator; a second one would
// not match the name of a packed file.
std::string joinScriptPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '\\' || directory.back() == '/') return directory + name;
    return directory + "\\" + name;
}

// Ownership passes to addLevel, which frees the model itself when no slot is left. Both callers
// size the object to the number of models they add, so that case does not arise here.
void addModel(LODObject3D* lod, const std::string& path, float distance, bool pack) {
    auto model = std::make_unique<Object3D>(path.c_str());
    if (pack) model->collapse();
    lod->addLevel(model.release(), distance);
}

}  // namespace

void setLODMode(int32_t mode) {
    g_lodMode = mode;
}

int32_t lodMode() {
    return g_lodMode;
}

// ---------------------------------------------------------------- levels

LODObject3D::LODObject3D(int32_t count) : capacity_(std::max(count, 0)) {
    // A negative count has already become a capacity of 0, so the cast cannot wrap to a huge
    // reservation.
    levels_.reserve(static_cast<size_t>(capacity_));
    thresholds_.reserve(static_cast<size_t>(capacity_));
}

LODObject3D::~LODObject3D() = default;

bool LODObject3D::addLevel(IObject3D* level, float threshold) {
    // Owned from the first statement, so the refusal below deletes the level. levels_ and
    // thresholds_ must grow together, since levelFor indexes both with one counter.
    std::unique_ptr<IObject3D> owned(level);
    if (static_cast<int32_t>(levels_.size()) >= capacity_) return false;
    levels_.push_back(std::move(owned));
    thresholds_.push_back(threshold);
    return true;
}

IObject3D* LODObject3D::levelFor(float distance) const {
    // Thresholds are tried in the order added, without sorting. With 10, 50 and 0, a distance of 5
    // gives the first level, 10 the second (the comparison is strict) and 70 the last. The last
    // level's own threshold never changes the result.
    if (levels_.empty()) return nullptr;
    for (size_t i = 0; i < levels_.size(); ++i)
        if (thresholds_[i] > distance) return levels_[i].get();
    return levels_.back().get();
}

IObject3D* LODObject3D::levelForCamera() const {
    if (levels_.empty()) return nullptr;
    // The matrix being drawn with, not the world matrix the device holds:
    // that one belongs to the previous draw.
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    // View space has the camera at its origin, so the translation row of this product is the
    // model's origin as seen from the camera, and its length is the distance.
    const D3DXMATRIX placed = framework->getMatrixTop() * framework->getViewMatrix();
    const D3DXVECTOR3 origin(placed._41, placed._42, placed._43);
    return levelFor(D3DXVec3Length(&origin));
}

void LODObject3D::drawPosed(IPoseControle* pose) {
    if (IObject3D* level = levelForCamera()) level->drawPosed(pose);
}

void LODObject3D::drawAtFrame(int32_t frame) {
    if (IObject3D* level = levelForCamera()) level->drawAtFrame(frame);
}

void LODObject3D::drawShadowVolumes(IPoseControle* pose) {
    if (IObject3D* level = levelForCamera()) level->drawShadowVolumes(pose);
}

void LODObject3D::drawPosedKeepMaterial(IPoseControle* pose) {
    if (IObject3D* level = levelForCamera()) level->drawPosedKeepMaterial(pose);
}

const BoundingBox* LODObject3D::boundingBox() {
    return levels_.empty() ? &empty_ : levels_.front()->boundingBox();
}

bool LODObject3D::hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) {
    return !levels_.empty() && levels_.front()->hitTest(query, matrix, pose);
}

// ---------------------------------------------------------------- scripts and tables

LODObject3D* loadLODScript(const char* path) {
    iweakstream in(path, std::ios::in);
    if (!in) throwMissingScript(path);
    return readLODScript(in, scriptDirectory(path));
}

LODObject3D* readLODScript(std::istream& in, const std::string& directory) {
    TextScanner scanner(in, kLodKeywords);
    std::vector<ScriptLine> lines;
    // Each pass of the loop starts with the current token not yet handled and must end the same
    // way, which is why the optional parts call next() once more after their last token. A line is
    // the load keyword, a colon and a quoted name, then optionally a comma and a distance, then
    // optionally a comma and the pack keyword.
    scanner.next();
    while (scanner.kind != TextScanner::EndOfInput) {
        if (scanner.kind != TextScanner::Word || scanner.id != kLoad) throwScriptError(kLodError, scanner);
        scanner.next();
        if (!scanner.acceptChar(':') || scanner.kind != TextScanner::QuotedString)
            throwScriptError(kLodError, scanner);
        // The name has to be taken before next() moves the scanner on. A line without a distance
        // keeps 0.
        ScriptLine line{joinScriptPath(directory, scanner.text), 0.0f, false};
        if (scanner.next() == TextScanner::Character && scanner.text == ",") {
            if (!(scanner.next() & TextScanner::Number)) throwScriptError(kLodError, scanner);
            line.distance = static_cast<float>(scanner.realValue);
            if (scanner.next() == TextScanner::Character && scanner.text == ",") {
                if (scanner.next() != TextScanner::Word || scanner.id != kPack) throwScriptError(kLodError, scanner);
                line.pack = true;
                scanner.next();
            }
        }
        lines.push_back(std::move(line));
    }

    // Mode 2 keeps every line, mode 1 the second-to-last, any other the last.
    size_t first = 0, last = lines.size();
    // Four lines give index 2 in mode 1 and index 3 in mode 0; a single line gives index 0 in
    // both. The empty checks keep size() - 1 from wrapping around.
    if (g_lodMode == 1 && !lines.empty()) {
        first = lines.size() >= 2 ? lines.size() - 2 : 0;
        last = first + 1;
    } else if (g_lodMode != 2 && !lines.empty()) {
        first = lines.size() - 1;
    }
    // Held by the unique_ptr until the end, so if a model throws while loading, the levels added
    // before it are freed.
    auto lod = std::make_unique<LODObject3D>(static_cast<int32_t>(last - first));
    for (size_t i = first; i < last; ++i) addModel(lod.get(), lines[i].path, lines[i].distance, lines[i].pack);
    return lod.release();
}

LODObject3D* makeLODObject3D(const LODEntry* const* table) {
    std::vector<const LODEntry*> entries;
    // Stops at the null pointer that ends the table; without it the walk would run past the array.
    for (const LODEntry* const* e = table; *e; ++e) entries.push_back(*e);
    // Mode 2 takes every entry, mode 1 the second (none in a one-entry
    // table), any other the last.
    size_t first = 0, last = entries.size();
    // Counted from the front, unlike in the script reader: with four entries mode 1 takes index 1
    // here and index 2 there. With fewer than two entries the range is 1 to 1, so nothing is
    // indexed and the object has no levels.
    if (g_lodMode == 1) {
        first = 1;
        last = entries.size() >= 2 ? 2 : 1;
    } else if (g_lodMode != 2 && !entries.empty()) {
        first = entries.size() - 1;
    }
    auto lod = std::make_unique<LODObject3D>(static_cast<int32_t>(last - first));
    for (size_t i = first; i < last; ++i) addModel(lod.get(), entries[i]->path, entries[i]->distance, entries[i]->pack);
    return lod.release();
}

}  // namespace QZCommonLib
