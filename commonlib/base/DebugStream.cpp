/*
 * Collects diagnostic text in a string buffer that each sync empties, so pending shows only what
 * came after the last flush.
 */
#include "commonlib/base/DebugStream.h"

namespace QZCommonLib {

basic_dbg_streambuf::basic_dbg_streambuf() : std::stringbuf(std::ios::in | std::ios::out) {}

basic_dbg_streambuf::~basic_dbg_streambuf() { str(std::string()); }

int basic_dbg_streambuf::sync() {
    str(std::string());
    // Zero reports success; a failure value would set the stream's bad state.
    return 0;
}

basic_dbg_ostream::basic_dbg_ostream() : std::ostream(&buffer_) {}

basic_dbg_ostream::~basic_dbg_ostream() { flush(); }

std::string basic_dbg_ostream::pending() const { return buffer_.str(); }

}  // namespace QZCommonLib
