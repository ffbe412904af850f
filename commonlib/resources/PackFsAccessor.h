// Accessors: the bytes of one packed entry, or of a loose file when no pack
// holds the name. arc_streambuf reads through them.
#pragma once

#include "commonlib/resources/PackArchive.h"

#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>
#include <stdexcept>
#include <string>

namespace QZCommonLib {

class izfilter;

// Misuse of the read-only streams: writing, or seeking to an absolute position.
class arcfs_exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One entry of the mounted packs. Text mode (no ios::binary) removes every
// carriage return of the entry.
class PackFsAccessor {
public:
    // Throws std::runtime_error "No absolute path:" + name + "\n" for a name
    // holding ':'. A name in no pack leaves the accessor without streams.
    PackFsAccessor(const std::string& name, std::ios::openmode mode);
    virtual ~PackFsAccessor();
    PackFsAccessor(const PackFsAccessor&) = delete;
    PackFsAccessor& operator=(const PackFsAccessor&) = delete;

    // Always throws arcfs_exception: the streams are read-only.
    virtual std::streamsize write(const char* bytes, std::streamsize count);
    // Up to count bytes; 0 at the end of the entry. Throws zlib_exception,
    // naming the pack and the entry, on corrupt compressed data and on the
    // read after the last bytes of compressed data that end too soon.
    virtual std::streamsize read(char* buffer, std::streamsize count);
    // Moves the pack file (from the entry's start, the file's current place
    // or the entry's end) and returns the place relative to the entry. It
    // keeps the bytes delivered and, in a compressed entry, the inflater as
    // they are: callers seek only to measure the length or to rewind before
    // their first read.
    virtual std::streamoff seek(std::streamoff offset, std::ios::seekdir whence);
    // The entry's length as delivered (inflated length when compressed); 0 when not found.
    virtual uint32_t size();

    // True when a file stream was opened and has not failed.
    bool isOpen() const;
    // Closes the file stream; its failbit tells whether closing failed.
    void close();

protected:
    // Looks the name up and opens its pack, without the ':' test and the note.
    struct Quiet {};
    PackFsAccessor(const std::string& name, std::ios::openmode mode, Quiet);

    std::string name_;
    std::unique_ptr<std::ifstream> file_;
    std::unique_ptr<izfilter> filter_;
    std::istream* entry_ = nullptr;  // file_ itself, or filter_ over it
    bool textMode_ = false;
    uint32_t delivered_ = 0;         // counted before carriage returns go
    PackEntryLocation location_;

private:
    void openEntry(std::ios::openmode mode);
    [[noreturn]] void failCompressed(const std::string& why) const;
};

// The packed entry of a name, quietly (no note for a miss, ':' allowed).
class FallBackToPackFSAccessor : public PackFsAccessor {
public:
    FallBackToPackFSAccessor(const std::string& name, std::ios::openmode mode);
};

// The packed entry of a name when a mounted pack holds it, else the loose file
// of that name inside the program directory (through the native-path mapping,
// so names outside it, drive letters among them, open nothing). Text mode on
// a loose file drops each carriage return that stands before a line feed, as
// the Windows C run time does.
class FallBackToRealFileAccessor : public FallBackToPackFSAccessor {
public:
    FallBackToRealFileAccessor(const std::string& name, std::ios::openmode mode);
    ~FallBackToRealFileAccessor() override;

    std::streamsize read(char* buffer, std::streamsize count) override;
    // On a loose file: the standard seek, returning the absolute position.
    std::streamoff seek(std::streamoff offset, std::ios::seekdir whence) override;
    uint32_t size() override;

private:
    bool realFile_ = false;
    uint32_t realSize_ = 0;
};

}  // namespace QZCommonLib
