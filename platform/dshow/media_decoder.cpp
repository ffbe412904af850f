// FFmpeg decoding of a file's first audio stream into 16-bit stereo.
#include "media_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace platform::dshow {

// Owns the FFmpeg objects of one open file. open fills the fields in turn, and each free call
// below accepts a field that is still null, so a failed open can drop the decoder at any step.
struct MediaDecoder::Context {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    ~Context() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

std::unique_ptr<MediaDecoder> MediaDecoder::open(const std::string& path, bool asfOnly, Open& result) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result = Open::Missing;
        return nullptr;
    }
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<MediaDecoder> d(new MediaDecoder);
    d->c_ = std::make_unique<Context>();
    Context& c = *d->c_;
    // From here each bare return reports NotAudio; only the container check and the final success
    // change it.
    result = Open::NotAudio;
    if (avformat_open_input(&c.format, path.c_str(), nullptr, nullptr) < 0) return nullptr;
    if (asfOnly && std::strcmp(c.format->iformat->name, "asf") != 0) {
        result = Open::NotAsf;
        return nullptr;
    }
    if (avformat_find_stream_info(c.format, nullptr) < 0) return nullptr;
    const AVCodec* codec = nullptr;
    c.stream = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (c.stream < 0 || codec == nullptr) return nullptr;
    AVStream* stream = c.format->streams[c.stream];
    c.codec = avcodec_alloc_context3(codec);
    if (c.codec == nullptr || avcodec_parameters_to_context(c.codec, stream->codecpar) < 0 ||
        avcodec_open2(c.codec, codec, nullptr) < 0 || c.codec->sample_rate <= 0)
        return nullptr;
    // Input and output share one sample rate, so only the sample format and channel layout change.
    // seek relies on this when it counts skip_ in frames.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&c.resampler, &stereo, AV_SAMPLE_FMT_S16, c.codec->sample_rate, &c.codec->ch_layout,
                            c.codec->sample_fmt, c.codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(c.resampler) < 0)
        return nullptr;
    c.packet = av_packet_alloc();
    c.frame = av_frame_alloc();
    if (c.packet == nullptr || c.frame == nullptr) return nullptr;
    d->rate_ = c.codec->sample_rate;
    // The duration is in units of 1/AV_TIME_BASE second: 2,500,000 at 44100 Hz becomes 110250
    // frames. An unknown duration is negative and leaves 0.
    if (c.format->duration > 0) d->length_ = av_rescale(c.format->duration, d->rate_, AV_TIME_BASE);
    result = Open::Ok;
    return d;
}

// Defined here because the unique_ptr needs the complete Context to delete it.
MediaDecoder::~MediaDecoder() = default;

// Refills ready_ for read, taking decoded output first and feeding packets only when the decoder
// asks with EAGAIN. Returns false once the decoder is drained or fails.
bool MediaDecoder::decodeMore() {
    Context& c = *c_;
    for (;;) {
        const int got = avcodec_receive_frame(c.codec, c.frame);
        if (got == 0) {
            const int room = swr_get_out_samples(c.resampler, c.frame->nb_samples);
            std::vector<int16_t> out(static_cast<size_t>(std::max(room, 0)) * 2);
            uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
            const int n = swr_convert(c.resampler, &target, room, const_cast<const uint8_t**>(c.frame->extended_data),
                                      c.frame->nb_samples);
            av_frame_unref(c.frame);
            if (n <= 0) continue;
            size_t from = 0;
            const auto frames = static_cast<int64_t>(n);
            // With skip_ at 1500 and frames of 1024, the first is dropped whole; the second loses
            // 476, so from is 952 and 548 frames are kept.
            if (skip_ > 0) {
                const int64_t dropped = std::min(skip_, frames);
                skip_ -= dropped;
                from = static_cast<size_t>(dropped) * 2;
            }
            ready_.insert(ready_.end(), out.begin() + static_cast<long>(from), out.begin() + n * 2);
            if (ready_.size() > readAt_) return true;
            continue;
        }
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) return false;
        // The decoder wants input: the next packet of our stream, or the end.
        for (;;) {
            const int r = av_read_frame(c.format, c.packet);
            if (r < 0) {
                // A null packet starts draining: the decoder hands out the frames it still holds,
                // then reports AVERROR_EOF.
                avcodec_send_packet(c.codec, nullptr);
                break;
            }
            const bool ours = c.packet->stream_index == c.stream;
            if (ours) avcodec_send_packet(c.codec, c.packet);
            av_packet_unref(c.packet);
            if (ours) break;
        }
    }
}

int MediaDecoder::read(int16_t* out, int frames) {
    int written = 0;
    while (written < frames) {
        // Refill only when everything queued was copied out. ended_ then stays set until a seek,
        // so later reads return 0 without touching the decoder.
        if (readAt_ == ready_.size()) {
            ready_.clear();
            readAt_ = 0;
            if (ended_ || !decodeMore()) {
                ended_ = true;
                break;
            }
        }
        // ready_ and readAt_ count single samples, two per frame: 2048 queued with readAt_ at 2000
        // leaves 24 frames.
        const size_t n = std::min((ready_.size() - readAt_) / 2, static_cast<size_t>(frames - written));
        std::copy_n(ready_.data() + readAt_, n * 2, out + static_cast<size_t>(written) * 2);
        readAt_ += n * 2;
        written += static_cast<int>(n);
    }
    return written;
}

bool MediaDecoder::seek(int64_t frame) {
    // Back to the start, then decode and drop up to the frame: exact in every
    // container, and the music only ever seeks to 0.
    Context& c = *c_;
    if (av_seek_frame(c.format, c.stream, c.format->streams[c.stream]->start_time == AV_NOPTS_VALUE
                                                  ? 0
                                                  : c.format->streams[c.stream]->start_time,
                      AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(c.format, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return false;
    // Flushing also ends the drained state, so decoding works again after the end was reached.
    avcodec_flush_buffers(c.codec);
    swr_init(c.resampler);
    ready_.clear();
    readAt_ = 0;
    ended_ = false;
    // The dropping happens in decodeMore during later reads, so a frame past the end still returns
    // true and the next read gives 0.
    skip_ = std::max<int64_t>(frame, 0);
    return true;
}

}  // namespace platform::dshow
