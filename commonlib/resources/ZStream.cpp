#include "commonlib/resources/ZStream.h"

#include <algorithm>

namespace QZCommonLib {

namespace {
constexpr const char* kTruncated = "unexpected end of file";
}  // namespace

zlib_exception::zlib_exception(const char* message) : std::runtime_error(message ? message : "") {}
zlib_exception::zlib_exception(const std::string& message) : std::runtime_error(message) {}

// ---------------------------------------------------------------- zstreambuf

zstreambuf::zstreambuf(std::istream* source)
    : source_(source), in_(new char[bufferSize]), out_(new char[bufferSize]) {
    // zlib checks only that the major version of the text matches its own.
    if (inflateInit_(&z_, "1.2.3", static_cast<int>(sizeof(z_stream))) != Z_OK) throw zlib_exception(z_.msg);
    setg(out_.get(), out_.get(), out_.get());
}

zstreambuf::~zstreambuf() {
    inflateEnd(&z_);
}

zstreambuf::int_type zstreambuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (ended_) return traits_type::eof();
    fill();
    if (gptr() == egptr()) return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}

std::streamsize zstreambuf::xsgetn(char* bytes, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        if (gptr() == egptr() && ((truncated_ && done > 0) || traits_type::eq_int_type(underflow(), traits_type::eof())))
            break;
        const std::streamsize step = std::min<std::streamsize>(count - done, egptr() - gptr());
        traits_type::copy(bytes + done, gptr(), static_cast<size_t>(step));
        gbump(static_cast<int>(step));
        done += step;
    }
    return done;
}

void zstreambuf::fill() {
    // The fill after the one that delivered the last bytes of a cut-short stream.
    if (truncated_) throw zlib_exception(kTruncated);
    z_.next_out = reinterpret_cast<Bytef*>(out_.get());
    z_.avail_out = bufferSize;
    for (;;) {
        if (z_.avail_in == 0 && flush_ != Z_FINISH) {
            source_->read(in_.get(), bufferSize);
            const auto got = static_cast<uInt>(source_->gcount());
            // No more compressed bytes: let inflate finish what it holds.
            if (got == 0) flush_ = Z_FINISH;
            z_.next_in = reinterpret_cast<Bytef*>(in_.get());
            z_.avail_in = got;
        }
        if (z_.avail_out == 0) break;
        const int result = inflate(&z_, flush_);
        if (result == Z_STREAM_END) {
            ended_ = true;
            break;
        }
        // Z_FINISH reports any unfinished call as a buffer error; with output
        // room left it means the compressed data stopped before its end. What
        // it produced up to there is delivered first.
        if (result == Z_BUF_ERROR && flush_ == Z_FINISH) {
            if (z_.avail_out == 0) break;
            truncated_ = true;
            if (z_.avail_out == bufferSize) throw zlib_exception(kTruncated);
            break;
        }
        if (result != Z_OK) throw zlib_exception(z_.msg);
    }
    setg(out_.get(), out_.get(), out_.get() + (bufferSize - z_.avail_out));
}

// ---------------------------------------------------------------- izfilter

izfilter::izfilter(std::istream* source) : std::istream(nullptr), buffer_(source) {
    rdbuf(&buffer_);
    exceptions(std::ios::badbit);
}

izfilter::~izfilter() = default;

}  // namespace QZCommonLib
