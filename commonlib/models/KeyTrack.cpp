#include "commonlib/models/KeyTrack.h"

#include "commonlib/models/ModelFormat.h"

namespace QZCommonLib {

size_t findKeyFrame(const std::vector<uint32_t>& frames, int32_t frame) {
    // Frames are compared unsigned, as the file holds them.
    const uint32_t wanted = frame == 0 ? 1u : static_cast<uint32_t>(frame);
    size_t low = 0, high = frames.size() - 1, probe = high / 2;
    for (;;) {
        size_t step;
        if (frames[probe] == wanted) return probe;
        if (frames[probe] > wanted) {
            step = (probe - low + 1) / 2;
            high = probe;
            probe -= step;
        } else {
            step = (high - probe) / 2;
            low = probe;
            probe += step;
        }
        if (step == 0) return probe;
    }
}

// ---------------------------------------------------------------- key tracks

KeyTrack::KeyTrack(std::vector<uint32_t> frames, std::vector<Value> values)
    : frames_(std::move(frames)), values_(std::move(values)) {}

std::unique_ptr<KeyTrack> KeyTrack::read(ModelReader& in, int components) {
    in.u32();  // two header words the engine does not use
    in.u32();
    std::vector<uint32_t> frames;
    std::vector<Value> values;
    uint32_t more;
    do {
        // Each key is frame, values and the continuation word: a track that
        // runs off the end of the file is a short read, not an endless loop.
        in.requireRecords(1, 8 + 4 * static_cast<uint64_t>(components));
        frames.push_back(in.u32());
        Value v = {0, 0, 0, 0};
        for (int i = 0; i < components; ++i) v[i] = in.f32();
        values.push_back(v);
        more = in.u32();
    } while (more != 0);
    return std::make_unique<KeyTrack>(std::move(frames), std::move(values));
}

size_t KeyTrack::findKey(int32_t frame) const {
    return findKeyFrame(frames_, frame);
}

D3DXVECTOR3 KeyTrack::positionAt(int32_t frame) const {
    const Value& v = values_[findKey(frame)];
    return {v[0], v[1], v[2]};
}

Quaternion KeyTrack::rotationAt(int32_t frame) const {
    const Value& v = values_[findKey(frame)];
    return {v[0], v[1], v[2], v[3]};
}

// ---------------------------------------------------------------- visibility

VisibilityTrack::VisibilityTrack(std::vector<uint32_t> frames, std::vector<bool> visible)
    : frames_(std::move(frames)), visible_(std::move(visible)) {}

std::unique_ptr<VisibilityTrack> VisibilityTrack::read(ModelReader& in) {
    const uint8_t kind = in.u8();
    if (kind == modelformat::noVisibilityKeys) return nullptr;
    const int32_t count = in.i32();
    const size_t extra = kind == modelformat::visibilityKindB   ? modelformat::visibilityExtraB
                         : kind == modelformat::visibilityKindT ? modelformat::visibilityExtraT
                                                                : 0;
    // The count is signed in the file: a negative one is malformed, as is
    // one that the rest of the file cannot hold.
    if (count < 0) in.fail();
    in.requireRecords(static_cast<uint64_t>(count), 8 + extra);
    if (count == 0) return nullptr;
    std::vector<uint32_t> frames(static_cast<size_t>(count));
    std::vector<bool> visible(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        frames[i] = in.u32();
        visible[i] = in.f32() > modelformat::visibleThreshold;
        in.skip(extra);
    }
    return std::make_unique<VisibilityTrack>(std::move(frames), std::move(visible));
}

bool VisibilityTrack::isVisible(int32_t frame) const {
    return visible_[findKeyFrame(frames_, frame)];
}

}  // namespace QZCommonLib
