// Inside of the DirectShow layer: the audio of one media file decoded to
// 16-bit stereo at the file's own rate (FFmpeg: avformat_open_input,
// avcodec_send_packet/avcodec_receive_frame, swr_convert).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::dshow {

class MediaDecoder {
public:
    enum class Open { Ok, Missing, NotAudio, NotAsf };
    // Opens the file at a disk path (as nativePath gives). With asfOnly, a
    // file of another container is refused.
    static std::unique_ptr<MediaDecoder> open(const std::string& path, bool asfOnly, Open& result);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    int rate() const { return rate_; }
    // Length in frames as the container states it (0 when unknown).
    int64_t lengthFrames() const { return length_; }
    // Fills up to frames stereo frames; fewer only at the end (0: the end).
    int read(int16_t* out, int frames);
    // Goes to the given frame.
    bool seek(int64_t frame);

private:
    MediaDecoder() = default;
    bool decodeMore();

    struct Context;
    std::unique_ptr<Context> c_;
    int rate_ = 0;
    int64_t length_ = 0;
    int64_t skip_ = 0;            // frames still to drop after a seek
    std::vector<int16_t> ready_;  // decoded, not yet read (interleaved)
    size_t readAt_ = 0;
    bool ended_ = false;
};

}  // namespace platform::dshow
