/*
 * Serves istream reads from a pack accessor through a 16000-byte buffer. Both streams attach an
 * arc_streambuf, set failbit when their accessor is not open, and close it in their destructors;
 * iarcstream lets the buffer own its accessor, iweakstream holds the accessor itself. Small reads
 * refill the buffer in underflow(), large ones go straight to the accessor in xsgetn().
 */
#include "commonlib/resources/ArcStream.h"

#include <algorithm>
#include <cstring>

namespace QZCommonLib {

// ---------------------------------------------------------------- arc_streambuf

arc_streambuf::arc_streambuf(PackFsAccessor* accessor, bool owns)
    : accessor_(accessor), owned_(owns ? accessor : nullptr), buffer_(storage_), size_(bufferSize) {
    setg(buffer_, buffer_, buffer_);
}

arc_streambuf::~arc_streambuf() = default;

void arc_streambuf::close() {
    accessor_->close();
}

// There is no put area: every write goes to the accessor, which refuses it.
arc_streambuf::int_type arc_streambuf::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char byte = traits_type::to_char_type(c);
        accessor_->write(&byte, 1);
    }
    return traits_type::not_eof(c);
}

arc_streambuf::int_type arc_streambuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize got = accessor_->read(buffer_, size_);
    if (got <= 0) {
        setg(buffer_, buffer_, buffer_);
        return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
}

arc_streambuf::int_type arc_streambuf::uflow() {
    const int_type c = underflow();
    if (!traits_type::eq_int_type(c, traits_type::eof())) gbump(1);
    return c;
}

// With 6000 bytes buffered, a request for 20000 copies those, then refills, since the remaining
// 14000 are fewer than size_, and copies from the new bytes. Only a result of 0 or less from the
// accessor ends the loop early; the short count then makes istream::read set eofbit and failbit.
std::streamsize arc_streambuf::xsgetn(char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        if (gptr() == egptr()) {
            // A request of a whole buffer or more skips the copy through it.
            if (n - done >= size_) {
                const std::streamsize got = accessor_->read(s + done, n - done);
                if (got <= 0) break;
                done += got;
                continue;
            }
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
        }
        const std::streamsize take = std::min<std::streamsize>(n - done, egptr() - gptr());
        std::memcpy(s + done, gptr(), static_cast<size_t>(take));
        gbump(static_cast<int>(take));
        done += take;
    }
    return done;
}

std::streamsize arc_streambuf::xsputn(const char* s, std::streamsize n) {
    return accessor_->write(s, n);
}

arc_streambuf::pos_type arc_streambuf::seekoff(off_type offset, std::ios::seekdir whence, std::ios::openmode) {
    return pos_type(accessor_->seek(offset, whence));
}

arc_streambuf::pos_type arc_streambuf::seekpos(pos_type, std::ios::openmode) {
    throw arcfs_exception("Error");
}

// A buffer of no bytes is refused: reads need at least one.
std::streambuf* arc_streambuf::setbuf(char* s, std::streamsize n) {
    if (!s || n <= 0) return this;
    buffer_ = s;
    size_ = n;
    // Unread bytes of the old buffer are dropped. The caller keeps s, which has to live as long as
    // this object reads through it.
    setg(buffer_, buffer_, buffer_);
    return this;
}

int arc_streambuf::sync() {
    overflow(traits_type::eof());
    return -1;
}

// ---------------------------------------------------------------- streams

iarcstream::iarcstream(const std::string& name, std::ios::openmode mode)
    : std::istream(nullptr), buffer_(new PackFsAccessor(name, mode), true) {
    // The base was built with a null buffer, which sets badbit. rdbuf() clears that, so it has to
    // come before exceptions(), which throws at once if badbit is set.
    rdbuf(&buffer_);
    if (!buffer_.accessor().isOpen()) setstate(std::ios::failbit);
    exceptions(std::ios::badbit);
}

iarcstream::~iarcstream() {
    close();
}

uint32_t iarcstream::size() {
    return buffer_.accessor().size();
}

void iarcstream::close() {
    buffer_.close();
}

// accessor_ is declared before buffer_, so it exists when the buffer takes its address and
// outlives it.
iweakstream::iweakstream(const std::string& name, std::ios::openmode mode)
    : std::istream(nullptr), accessor_(name, mode), buffer_(&accessor_, false) {
    rdbuf(&buffer_);
    if (!accessor_.isOpen()) setstate(std::ios::failbit);
    exceptions(std::ios::badbit);
}

iweakstream::~iweakstream() {
    close();
}

uint32_t iweakstream::size() {
    return accessor_.size();
}

void iweakstream::close() {
    buffer_.close();
}

}  // namespace QZCommonLib
