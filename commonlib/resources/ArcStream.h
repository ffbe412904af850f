// The input streams that loaders open resources with: iarcstream reads a
// packed entry only, iweakstream a packed entry or else the loose file.
#pragma once

#include "commonlib/resources/PackFsAccessor.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace QZCommonLib {

// A read-only stream buffer over an accessor, 16000 bytes inside the object.
// Any write throws arcfs_exception, as does seekpos ("Error"); seekoff goes to
// the accessor's seek and keeps the buffered bytes.
class arc_streambuf : public std::streambuf {
public:
    // Owns the accessor when owns is true.
    arc_streambuf(PackFsAccessor* accessor, bool owns);
    ~arc_streambuf() override;

    // Closes the accessor's file stream.
    void close();
    PackFsAccessor& accessor() { return *accessor_; }

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    int_type uflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    pos_type seekoff(off_type offset, std::ios::seekdir whence, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;
    std::streambuf* setbuf(char* s, std::streamsize n) override;
    int sync() override;

private:
    static constexpr std::streamsize bufferSize = 16000;

    PackFsAccessor* accessor_;
    std::unique_ptr<PackFsAccessor> owned_;
    char storage_[bufferSize];
    char* buffer_;
    std::streamsize size_;
};

// A packed entry. failbit after construction when no mounted pack holds the
// name; a name holding ':' throws std::runtime_error "No absolute path:".
// Errors met while reading (corrupt compressed data: zlib_exception) are
// thrown to the reader: badbit is in the exception mask.
class iarcstream : public std::istream {
public:
    iarcstream(const std::string& name, std::ios::openmode mode);
    ~iarcstream() override;

    uint32_t size();
    void close();

private:
    arc_streambuf buffer_;
};

// A packed entry when a mounted pack holds the name, else the loose file of
// that name inside the program directory; failbit when neither opens.
class iweakstream : public std::istream {
public:
    iweakstream(const std::string& name, std::ios::openmode mode);
    ~iweakstream() override;

    uint32_t size();
    void close();

private:
    FallBackToRealFileAccessor accessor_;
    arc_streambuf buffer_;
};

}  // namespace QZCommonLib
