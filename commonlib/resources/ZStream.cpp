#include "commonlib/resources/ZStream.h"

namespace QZCommonLib {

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

void zstreambuf::fill() {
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
        // room left it means the compressed data stopped before its end.
        if (result == Z_BUF_ERROR && flush_ == Z_FINISH) {
            if (z_.avail_out == 0) break;
            throw zlib_exception("unexpected end of file");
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
