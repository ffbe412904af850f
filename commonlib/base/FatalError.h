// The end of the process after an exception that leaves nothing consistent to
// go on with: the user learns why before the process ends with exit code 1.
#pragma once

#include <string>

namespace QZCommonLib {

// Writes text (cp932) as one UTF-8 line to stderr; when showBox is set and a
// display exists, also shows it in a message box with the caption. Then ends
// the process with exit code 1, running no destructor. Off the main thread
// showBox must be false: the main thread may be waiting for this one.
[[noreturn]] void endProcessOnFatalError(const char* caption, const std::string& text, bool showBox);

}  // namespace QZCommonLib
