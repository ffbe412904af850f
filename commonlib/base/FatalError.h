// The end of the process after an exception that leaves nothing consistent to
// go on with: the user learns why before the process ends with exit code 1.
#pragma once

#include <string>

namespace QZCommonLib {

// Shows text (cp932) in a message box with the caption when showBox is set
// (the box writes it to stderr too, and puts it on screen where a display
// exists), else writes it as one UTF-8 line to stderr. Then ends the process
// with exit code 1, running no destructor. Off the main thread showBox must be
// false: the main thread may be waiting for this one.
[[noreturn]] void endProcessOnFatalError(const char* caption, const std::string& text, bool showBox);

}  // namespace QZCommonLib
