/*
 * Turns a name into a stream of bytes, taken from a mounted pack or, in the last class, from a
 * loose file when no pack holds it. The constructors do the lookup; after a miss entry_ stays null
 * and read gives 0 bytes. For a packed entry, read adds up what it took in delivered_ and stops at
 * the entry's size. A loose file sets realFile_, which switches read, seek and size away from the
 * packed code.
 */
#include "commonlib/resources/PackFsAccessor.h"

#include "commonlib/base/DebugStream.h"
#include "commonlib/base/FileUtil.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/resources/ZStream.h"

#include <cp932.h>
#include <io.h>
#include <nativepath.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace QZCommonLib {

namespace {

void debugNote(const std::string& text) {
    basic_dbg_ostream log;
    log << text << std::flush;
}

// Removes every carriage return from the bytes; returns how many are left.
std::streamsize dropCarriageReturns(char* bytes, std::streamsize count) {
    return std::remove(bytes, bytes + count, '\r') - bytes;
}

}  // namespace

// ---------------------------------------------------------------- PackFsAccessor

PackFsAccessor::PackFsAccessor(const std::string& name, std::ios::openmode mode)
    : name_(name), location_(PackFileSystem::instance().find(name)) {
    if (name.find(':') != std::string::npos) {
        const std::string text = "No absolute path:" + name + "\n";
        debugNote(text);
        throw std::runtime_error(text);
    }
    if (location_.path)
        openEntry(mode);
    else
        debugNote(platform::utf8ToCp932("そんなファイル無い!:") + name + "\n");
}

PackFsAccessor::PackFsAccessor(const std::string& name, std::ios::openmode mode, Quiet)
    : name_(name), location_(PackFileSystem::instance().find(name)) {
    if (location_.path) openEntry(mode);
}

PackFsAccessor::~PackFsAccessor() = default;

void PackFsAccessor::openEntry(std::ios::openmode mode) {
    textMode_ = (mode & std::ios::binary) == 0;
    file_ = std::make_unique<std::ifstream>();
    // The file is opened in binary even for text mode, because offsets and sizes count raw bytes;
    // read drops the carriage returns itself. With no native path the stream stays closed, the
    // seek below sets failbit and isOpen answers false.
    if (const std::optional<std::string> native = platform::nativePath(location_.path))
        file_->open(*native, mode | std::ios::in | std::ios::binary);
    file_->seekg(location_.offset);
    if (location_.compressed) {
        filter_ = std::make_unique<izfilter>(file_.get());
        entry_ = filter_.get();
    } else {
        entry_ = file_.get();
    }
}

std::streamsize PackFsAccessor::write(const char*, std::streamsize) {
    throw arcfs_exception(platform::utf8ToCp932("書き込みサポート無し"));
}

std::streamsize PackFsAccessor::read(char* buffer, std::streamsize count) {
    if (!entry_) return 0;
    // A block of nothing but carriage returns leaves nothing: read on, so
    // that an empty result always means the end.
    std::streamsize kept = 0;
    while (kept == 0 && delivered_ < location_.size) {
        // The cap keeps a stored entry from running into the data behind it: with size 10, 8 bytes
        // delivered and a count of 4096, want is 2.
        const std::streamsize want = std::min<std::streamsize>(count, location_.size - delivered_);
        std::streamsize got = 0;
        try {
            entry_->read(buffer, want);
            got = entry_->gcount();
        } catch (const zlib_exception& e) {
            failCompressed(e.what());
        }
        // The entry's size includes its carriage returns, so this sum must too: a three-byte entry
        // "a\r\n" hands out 2 characters in text mode but counts 3, which ends the loop.
        delivered_ += static_cast<uint32_t>(got);
        if (got < want && location_.compressed) {
            // The bytes before the end of the data arrive; the read after them fails.
            if (got == 0) failCompressed("the compressed data ends before the entry's size");
            // The short read set eofbit and failbit. Once they are cleared, the next call reaches
            // the filter again, gets 0 bytes and reports the early end.
            entry_->clear();
        }
        if (got == 0) break;
        kept = textMode_ ? dropCarriageReturns(buffer, got) : got;
    }
    return kept;
}

void PackFsAccessor::failCompressed(const std::string& why) const {
    throw zlib_exception(std::string(location_.path) + ": entry " + name_ + ": " + why);
}

std::streamoff PackFsAccessor::seek(std::streamoff offset, std::ios::seekdir whence) {
    if (!file_) return 0;
    // A read that met the end of the file leaves error bits that would make seekg fail. For an
    // entry of 200 bytes at offset 1000, a seek of 0 from the end goes to 1200 and returns 200.
    file_->clear();
    const std::streamoff start = location_.offset;
    if (whence == std::ios::beg)
        file_->seekg(start + offset);
    else if (whence == std::ios::cur)
        file_->seekg(offset, std::ios::cur);
    else
        file_->seekg(start + location_.size + offset);
    return static_cast<std::streamoff>(file_->tellg()) - start;
}

uint32_t PackFsAccessor::size() {
    return location_.size;
}

bool PackFsAccessor::isOpen() const {
    return file_ && file_->is_open() && !file_->fail();
}

void PackFsAccessor::close() {
    if (file_ && file_->is_open()) file_->close();
}

// ---------------------------------------------------------------- FallBackToPackFSAccessor

FallBackToPackFSAccessor::FallBackToPackFSAccessor(const std::string& name, std::ios::openmode mode)
    : PackFsAccessor(name, mode, Quiet{}) {}

// ---------------------------------------------------------------- FallBackToRealFileAccessor

FallBackToRealFileAccessor::FallBackToRealFileAccessor(const std::string& name, std::ios::openmode mode)
    : FallBackToPackFSAccessor(name, mode) {
    // A pack hit has set file_ even if the pack itself would not open, so a loose file never
    // stands in for a packed entry.
    if (file_) return;
    const std::string loose = withoutTrailingSeparators(name);
    if (_access(loose.c_str(), 0) != 0) return;
    // _access reads the name only up to a NUL byte, the mapping all of it: a
    // name whose rest the mapping refuses (a ".." after the NUL) is not
    // opened. A folder is no file.
    const std::optional<std::string> native = platform::nativePath(loose);
    if (!native || std::filesystem::is_directory(*native)) return;
    textMode_ = (mode & std::ios::binary) == 0;
    file_ = std::make_unique<std::ifstream>(*native, mode | std::ios::in | std::ios::binary);
    if (!file_->is_open()) return;
    realFile_ = true;
    entry_ = file_.get();
    file_->seekg(0, std::ios::end);
    // tellg gives -1 on failure; that becomes size 0 instead of wrapping to a huge unsigned value.
    realSize_ = static_cast<uint32_t>(std::max<std::streamoff>(file_->tellg(), 0));
    file_->seekg(0);
}

FallBackToRealFileAccessor::~FallBackToRealFileAccessor() = default;

std::streamsize FallBackToRealFileAccessor::read(char* buffer, std::streamsize count) {
    if (!realFile_) return PackFsAccessor::read(buffer, count);
    std::streamsize kept = 0;
    while (kept == 0) {
        file_->read(buffer, count);
        const std::streamsize got = file_->gcount();
        if (got == 0 || !textMode_) return got;
        // Compacts the block in place; kept never passes i, so no byte is overwritten before it is
        // looked at. If the block ends in "a\r" and the file goes on with a line feed, peek sees
        // it without taking it: the carriage return is dropped and the next read starts with the
        // line feed.
        for (std::streamsize i = 0; i < got; ++i) {
            // A carriage return ending the block looks at the byte after it.
            if (buffer[i] == '\r' && (i + 1 < got ? buffer[i + 1] == '\n' : file_->peek() == '\n')) continue;
            buffer[kept++] = buffer[i];
        }
        file_->clear();
    }
    return kept;
}

std::streamoff FallBackToRealFileAccessor::seek(std::streamoff offset, std::ios::seekdir whence) {
    if (!realFile_) return PackFsAccessor::seek(offset, whence);
    file_->clear();
    file_->seekg(offset, whence);
    return file_->tellg();
}

uint32_t FallBackToRealFileAccessor::size() {
    return realFile_ ? realSize_ : PackFsAccessor::size();
}

}  // namespace QZCommonLib
