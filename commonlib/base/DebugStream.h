// The debug output stream: diagnostic text is collected and discarded, so
// nothing is ever logged to a file.
#pragma once

#include <ostream>
#include <sstream>

namespace QZCommonLib {

// Collects what is written; every sync (flush, std::endl) takes the text and
// throws it away, as does destruction.
class basic_dbg_streambuf : public std::stringbuf {
public:
    basic_dbg_streambuf();
    ~basic_dbg_streambuf() override;

protected:
    int sync() override;
};

class basic_dbg_ostream : public std::ostream {
public:
    basic_dbg_ostream();
    ~basic_dbg_ostream() override;

    // The text written since the last flush (for tests of the writers).
    std::string pending() const;

private:
    basic_dbg_streambuf buffer_;
};

}  // namespace QZCommonLib
