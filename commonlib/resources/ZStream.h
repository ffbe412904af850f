// An input stream of the inflated bytes of a zlib stream (RFC 1950) read from
// another stream: the entries of 'Z' packs.
#pragma once

#include <istream>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <zlib.h>

namespace QZCommonLib {

// A failure of zlib, with its message text (empty when zlib gave none).
class zlib_exception : public std::runtime_error {
public:
    explicit zlib_exception(const char* message);
    explicit zlib_exception(const std::string& message);
};

// Reads the source in 16000-byte blocks and may read past the end of the
// compressed data; whoever reads it limits what it takes. Throws
// zlib_exception from the read that meets corrupt data. A stream cut short
// delivers every byte it inflates to and throws at the fill after that.
class zstreambuf : public std::streambuf {
public:
    // The source is not owned and must outlive the buffer.
    explicit zstreambuf(std::istream* source);
    ~zstreambuf() override;
    zstreambuf(const zstreambuf&) = delete;
    zstreambuf& operator=(const zstreambuf&) = delete;

protected:
    int_type underflow() override;
    // Stops short at the end of what a cut-short stream delivered, so that a
    // read returns those bytes and the next one fails.
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;

private:
    static constexpr size_t bufferSize = 16000;

    void fill();

    std::istream* source_;
    std::unique_ptr<char[]> in_;
    std::unique_ptr<char[]> out_;
    z_stream z_{};
    int flush_ = Z_NO_FLUSH;
    bool ended_ = false;
    bool truncated_ = false;  // the source ended before the stream did
};

// Failures of the inflater reach the reader as zlib_exception (badbit is in
// the exception mask), not as a quiet end of file.
class izfilter : public std::istream {
public:
    explicit izfilter(std::istream* source);
    ~izfilter() override;

private:
    zstreambuf buffer_;
};

}  // namespace QZCommonLib
