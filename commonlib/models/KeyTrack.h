// Key-frame tracks of a node: positions, rotations (w first) and visibility.
// Look-ups pick a key without interpolating between keys.
#pragma once

#include "commonlib/models/ModelReader.h"
#include "commonlib/maths/Quaternion.h"

#include <d3dx9math.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace QZCommonLib {

// Frames ascend within a track, as the files hold them.
class KeyTrack {
public:
    using Value = std::array<float, 4>;  // x, y, z or w, x, y, z

    // Reads a position (3 values a key) or rotation (4) track body.
    static std::unique_ptr<KeyTrack> read(ModelReader& in, int components);
    KeyTrack(std::vector<uint32_t> frames, std::vector<Value> values);

    // The key a frame shows: frame 0 counts as 1; a request between two keys
    // gives one of its neighbours, and with two or more keys the last key is
    // never chosen (a request at or past it gives the one before). The track
    // has at least one key.
    size_t findKey(int32_t frame) const;
    D3DXVECTOR3 positionAt(int32_t frame) const;
    Quaternion rotationAt(int32_t frame) const;

    const std::vector<uint32_t>& frames() const { return frames_; }
    const std::vector<Value>& values() const { return values_; }

private:
    std::vector<uint32_t> frames_;
    std::vector<Value> values_;
};

class VisibilityTrack {
public:
    // Reads a visibility track body; null for a track without keys.
    static std::unique_ptr<VisibilityTrack> read(ModelReader& in);
    VisibilityTrack(std::vector<uint32_t> frames, std::vector<bool> visible);

    // By the key of KeyTrack::findKey.
    bool isVisible(int32_t frame) const;

    const std::vector<uint32_t>& frames() const { return frames_; }
    const std::vector<bool>& visibleBits() const { return visible_; }

private:
    std::vector<uint32_t> frames_;
    std::vector<bool> visible_;
};

// The key look-up shared by both track kinds; frames holds at least one key.
size_t findKeyFrame(const std::vector<uint32_t>& frames, int32_t frame);

}  // namespace QZCommonLib
