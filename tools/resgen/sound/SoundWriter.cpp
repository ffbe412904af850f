// WAV by hand; WMA through avformat_alloc_output_context2("asf") and the
// wmav2 encoder, both marked bit-exact so that no time or version is stored,
// into memory through a seekable AVIOContext (the muxer goes back to write
// the file's size and duration into the header).
#include "SoundWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace resgen {
namespace {

// Low byte first whatever the host's byte order, as RIFF numbers are stored: 0x1234 becomes 34 12.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// For FFmpeg calls that report failure as a negative code; zero and positive results pass. Calls
// that return a pointer are tested for null at the call instead.
void check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string("WMA writer: ") + what + ": " + text);
    }
}

// The bytes written so far and the place of the next write.
struct MemoryFile {
    std::string bytes;
    // Lies before the end of bytes after a seek back, so the next write overwrites; beyond the
    // end, the gap is filled with zeros by that write.
    size_t at = 0;

    // AVIO's write callback. The string grows but is never cut, so rewriting the header leaves the
    // rest alone: with 1000 bytes and at = 24, writing 8 bytes keeps the size at 1000 and moves at
    // to 32.
    static int write(void* opaque, uint8_t* data, int size) {
        auto* file = static_cast<MemoryFile*>(opaque);
        const auto count = static_cast<size_t>(size);
        if (file->bytes.size() < file->at + count) file->bytes.resize(file->at + count);
        file->bytes.replace(file->at, count, reinterpret_cast<const char*>(data), count);
        file->at += count;
        return size;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* file = static_cast<MemoryFile*>(opaque);
        const auto size = static_cast<int64_t>(file->bytes.size());
        int64_t to = offset;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: to += static_cast<int64_t>(file->at); break;
        case SEEK_END: to += size; break;
        // A question rather than a move: the muxer asks for the size, and the write position must
        // stay where it is.
        case AVSEEK_SIZE: return size;
        default: return AVERROR(EINVAL);
        }
        if (to < 0) return AVERROR(EINVAL);
        file->at = static_cast<size_t>(to);
        return to;
    }
};

constexpr int kIoBufferSize = 64 * 1024;

// Owns the FFmpeg objects, so a throw at any step of wmaImage releases what exists by then. The
// I/O context holds the address of file, so an Encoder must stay in place and must not be copied.
struct Encoder {
    MemoryFile file;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb) {
                // The buffer is freed through pb because AVIO may have replaced the one it was
                // given. Neither avio_context_free nor avformat_free_context frees it.
                av_freep(&format->pb->buffer);
                avio_context_free(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

// Sends one frame (null: the end) and writes every packet it gives back.
void drain(Encoder& e, AVStream* stream, AVFrame* frame) {
    check(avcodec_send_frame(e.codec, frame), "encoding");
    for (;;) {
        // One frame may yield no packet or several. EAGAIN means the encoder wants more input, EOF
        // that it is empty after the null frame.
        const int r = avcodec_receive_packet(e.codec, e.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
        check(r, "encoding");
        // The encoder counts in samples, but writing the header may have changed the stream's time
        // base. With a base of 1/1000, sample 44100 at 44100 Hz becomes 1000.
        av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        check(av_interleaved_write_frame(e.format, e.packet), "writing");
    }
}

}  // namespace

std::string waveImage(const std::vector<int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The size counts what follows this field: "WAVE", the fmt header and body, the data header
    // and the samples. For 100 samples that is 4 + 8 + 16 + 8 + 200 = 236, in a file of 244 bytes.
    put32(out, 4 + 8 + 16 + 8 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame (2) and bits per sample (16). These follow
    // from mono 16-bit and must change together with it.
    put32(out, static_cast<uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

std::string wmaImage(const StereoSamples& music, int bitRate) {
    av_log_set_level(AV_LOG_ERROR);
    Encoder e;
    check(avformat_alloc_output_context2(&e.format, nullptr, "asf", nullptr), "ASF muxer");
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (codec == nullptr) throw std::runtime_error("WMA writer: no wmav2 encoder");
    AVStream* stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    if (stream == nullptr || e.codec == nullptr) throw std::runtime_error("WMA writer: out of memory");
    e.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    e.codec->sample_rate = music.rate;
    e.codec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    e.codec->bit_rate = bitRate;
    e.codec->time_base = AVRational{1, music.rate};
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(e.codec, codec, nullptr), "wmav2 encoder");
    // Has to follow avcodec_open2, which fills in the codec's extra data and block size that the
    // ASF header needs.
    check(avcodec_parameters_from_context(stream->codecpar, e.codec), "stream parameters");
    stream->time_base = e.codec->time_base;
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (ioBuffer == nullptr) throw std::runtime_error("WMA writer: out of memory");
    // From here the buffer belongs to pb and ~Encoder frees it; if the allocation fails it is
    // still ours, hence the av_free below.
    e.format->pb = avio_alloc_context(ioBuffer, kIoBufferSize, 1, &e.file, nullptr, MemoryFile::write, MemoryFile::seek);
    if (e.format->pb == nullptr) {
        av_free(ioBuffer);
        throw std::runtime_error("WMA writer: out of memory");
    }
    check(avformat_write_header(e.format, nullptr), "ASF header");

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (e.frame == nullptr || e.packet == nullptr) throw std::runtime_error("WMA writer: out of memory");
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 2048;
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = music.rate;
    e.frame->nb_samples = frameSize;
    check(av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout), "channel layout");
    check(av_frame_get_buffer(e.frame, 0), "frame");
    const size_t total = music.frames();
    // Steps in whole frames, rounding up: 5000 sample frames at a frame size of 2048 give three
    // frames, the last with 904 real samples and 1144 zeros.
    for (size_t at = 0; at < total; at += static_cast<size_t>(frameSize)) {
        // The encoder may still hold a reference to the buffer sent last time; this gives the
        // frame a buffer of its own before it is overwritten.
        check(av_frame_make_writable(e.frame), "frame");
        auto* left = reinterpret_cast<float*>(e.frame->data[0]);
        auto* right = reinterpret_cast<float*>(e.frame->data[1]);
        for (int i = 0; i < frameSize; ++i) {
            const size_t k = at + static_cast<size_t>(i);
            // The last frame is padded with silence.
            left[i] = k < total ? std::clamp(music.interleaved[2 * k], -1.0f, 1.0f) : 0.0f;
            right[i] = k < total ? std::clamp(music.interleaved[2 * k + 1], -1.0f, 1.0f) : 0.0f;
        }
        e.frame->pts = static_cast<int64_t>(at);
        drain(e, stream, e.frame);
    }
    // Packets held back by the encoder must be written before the trailer, which completes the
    // file.
    drain(e, stream, nullptr);
    check(av_write_trailer(e.format), "ASF index");
    avio_flush(e.format->pb);
    // The flush before this moves what AVIO still buffers into file.bytes; taking the bytes
    // earlier could lose the tail.
    return std::move(e.file.bytes);
}

// Encodes before opening the path, so a failed encoding leaves an existing file untouched. Closing
// before the test makes errors of the last flush count too.
void writeWma(const std::filesystem::path& path, const StereoSamples& music, int bitRate) {
    const std::string bytes = wmaImage(music, bitRate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("WMA writer: cannot write " + path.string());
}

}  // namespace resgen
