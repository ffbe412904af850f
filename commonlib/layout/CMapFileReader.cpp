#include "commonlib/layout/CMapFileReader.h"

#include "commonlib/resources/ArcStream.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/base/FileUtil.h"
#include "commonlib/base/LittleEndian.h"

#include <cp932.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace QZCommonLib {

const std::string defaultMapDirectory = "Resource\\MenuData\\";

namespace {

constexpr size_t maxStringLength = 2047;
constexpr size_t placementSize = 40;
// Frames of all animations of one layout together: hours of animation at 60
// frames per second, far beyond any window.
constexpr size_t maxFrames = size_t{1} << 20;

struct DamagedMap : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Little-endian reads over the whole file, each checked against its end.
class MapCursor {
public:
    explicit MapCursor(const std::string& bytes) : bytes_(bytes) {}

    size_t left() const { return bytes_.size() - position_; }

    const char* take(size_t n) {
        if (n > left()) throw DamagedMap("cut short");
        const char* at = bytes_.data() + position_;
        position_ += n;
        return at;
    }
    uint8_t byte() { return static_cast<uint8_t>(*take(1)); }
    int32_t int32() { return static_cast<int32_t>(readLE32(reinterpret_cast<const uint8_t*>(take(4)))); }
    float real() { return readLEFloat(reinterpret_cast<const uint8_t*>(take(4))); }
    std::string string() {
        const int32_t length = int32();
        if (length < 0 || static_cast<size_t>(length) > maxStringLength) throw DamagedMap("bad string length");
        return std::string(take(static_cast<size_t>(length)), static_cast<size_t>(length));
    }
    // A record count: 0 or less is none; more records than the bytes left
    // could hold (each at least minimumSize bytes) is damage.
    size_t count(size_t minimumSize) {
        const int32_t n = int32();
        if (n <= 0) return 0;
        if (static_cast<size_t>(n) > left() / minimumSize) throw DamagedMap("count beyond the data");
        return static_cast<size_t>(n);
    }

private:
    const std::string& bytes_;
    size_t position_ = 0;
};

struct Placement {
    int32_t frame, x, y, layer;
    float rotation, scaleX, scaleY, colourFactor, alphaFactor;
    int32_t blendMode;
};

struct Element {
    int32_t x, y, width, height;
    std::string name, secondName;
    int32_t stateStep, stateCount, soundNumber, id;
    std::vector<Placement> placements;
};

// Positions, sizes and state steps of a layout lie far inside these bounds
// (its screen is 1024 x 768), as do its scale factors; a file beyond them is
// damaged. The parts add, scale and convert these values in int, which stays
// exact within them.
constexpr int32_t maxCoordinate = 1 << 16;
constexpr float maxScale = 256;

bool isCoordinate(int32_t value) { return value >= -maxCoordinate && value <= maxCoordinate; }
bool isScale(float value) { return std::isfinite(value) && std::fabs(value) <= maxScale; }

// Smallest element record: four ints, two empty strings, five ints.
constexpr size_t minimumElementSize = 4 * 4 + 2 * 4 + 5 * 4;

Element readElement(MapCursor& in) {
    Element e;
    e.x = in.int32();
    e.y = in.int32();
    e.width = in.int32();
    e.height = in.int32();
    if (!isCoordinate(e.x) || !isCoordinate(e.y) || !isCoordinate(e.width) || !isCoordinate(e.height))
        throw DamagedMap("rectangle beyond the coordinates");
    e.name = in.string();
    e.secondName = in.string();
    e.stateStep = in.int32();
    if (!isCoordinate(e.stateStep)) throw DamagedMap("state step beyond the coordinates");
    e.stateCount = in.int32();
    e.soundNumber = in.int32();
    e.id = in.int32();
    const size_t placements = in.count(placementSize);
    e.placements.reserve(placements);
    for (size_t i = 0; i < placements; ++i) {
        Placement p;
        p.frame = in.int32();
        p.x = in.int32();
        p.y = in.int32();
        p.layer = in.int32();
        p.rotation = in.real();
        p.scaleX = in.real();
        p.scaleY = in.real();
        p.colourFactor = in.real();
        p.alphaFactor = in.real();
        p.blendMode = in.int32();
        if (!isCoordinate(p.x) || !isCoordinate(p.y)) throw DamagedMap("placement beyond the coordinates");
        if (!std::isfinite(p.rotation) || !isScale(p.scaleX) || !isScale(p.scaleY) || !isScale(p.colourFactor) ||
            !isScale(p.alphaFactor))
            throw DamagedMap("placement value out of range");
        e.placements.push_back(p);
    }
    return e;
}

std::unique_ptr<CFrmObject> frameObject(const Element& e, const Placement& p) {
    auto object = std::make_unique<CFrmObject>();
    object->source = {e.x, e.y, e.x + e.width, e.y + e.height};
    object->x = p.x;
    object->y = p.y;
    object->layer = p.layer;
    object->rotation = p.rotation;
    object->scaleX = p.scaleX;
    object->scaleY = p.scaleY;
    object->blendMode = p.blendMode;
    object->alphaFactor = p.alphaFactor;
    object->colourFactor = p.colourFactor;
    object->elementId = e.id;
    object->elementName = e.name;
    object->secondName = e.secondName;
    object->stateStep = e.stateStep;
    object->stateCount = e.stateCount;
    object->soundNumber = e.soundNumber;
    return object;
}

// The animation records after the header; returns the atlas name.
std::string readLayout(MapCursor& in, CMapBuffer& buffer) {
    const int32_t animations = in.int32();
    const std::string atlas = in.string();
    in.int32();
    in.int32();
    in.string();
    size_t totalFrames = 0;
    for (int32_t a = 0; a < animations; ++a) {
        const std::string name = in.string();
        const bool loop = in.byte() != 0;
        const int32_t frames = in.int32();
        const size_t elementCount = in.count(minimumElementSize);
        // Every frame is an object of its own, even an empty one: a few bytes
        // must not ask for billions of them.
        if (frames > 0) {
            totalFrames += static_cast<size_t>(frames);
            if (totalFrames > maxFrames) throw DamagedMap("too many frames");
        }
        auto animation = std::make_unique<CAnimationBuffer>(name, loop, frames);
        std::vector<Element> elements;
        elements.reserve(elementCount);
        for (size_t e = 0; e < elementCount; ++e) elements.push_back(readElement(in));
        for (const Element& element : elements) {
            for (const Placement& placement : element.placements) {
                if (placement.frame < 1 || placement.frame > frames) throw DamagedMap("frame number out of range");
                animation->frames()[static_cast<size_t>(placement.frame - 1)]->objects.push_back(
                    frameObject(element, placement));
            }
        }
        buffer.animations().push_back(std::move(animation));
    }
    return atlas;
}

void showReadError(const std::string& text) { MessageBoxA(nullptr, text.c_str(), "ReadMapFile", MB_OK); }

}  // namespace

CMapFileReader::CMapFileReader(const std::string& baseDirectory) : baseDirectory_(baseDirectory) {}

bool CMapFileReader::ReadMapFile(const std::string& name, CMapBuffer& buffer, IDirect3DDevice9* device) {
    const std::string path = baseDirectory_ + name;
    std::vector<std::string> components = splitPath(path);
    std::string directory;
    if (!components.empty()) components.pop_back();
    for (const std::string& component : components) directory += component + "\\";

    std::string bytes;
    {
        iarcstream in(path, std::ios::in | std::ios::binary);
        bool read = false;
        if (in) {
            try {
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                read = true;
            } catch (const std::exception&) {
                // a corrupt packed entry: reported as a file that does not read
            }
        }
        if (!read) {
            showReadError(path + platform::utf8ToCp932("の読込に失敗しました"));
            return false;
        }
    }
    buffer.setLayoutName(name);
    if (bytes.compare(0, 4, "MAPB") != 0) {
        showReadError(path + platform::utf8ToCp932("はMAPファイルではありません"));
        return false;
    }
    MapCursor in(bytes);
    in.take(4);
    std::string atlas;
    try {
        atlas = readLayout(in, buffer);
    } catch (const DamagedMap&) {
        buffer.animations().clear();
        showReadError(path + platform::utf8ToCp932("は壊れたMAPファイルです"));
        return false;
    }
    buffer.setTexturePath(directory + atlas);
    buffer.loadTexture(buffer.getTexturePath(), device);
    return true;
}

}  // namespace QZCommonLib
