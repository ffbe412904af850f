// The guard around the program's start-up, run loop and teardown on the main
// thread.
#pragma once

#include <functional>

// Runs body. A std::exception that escapes it ends the process at once with
// exit code 1, its text written to stderr and, where a display exists, shown
// in a message box; nothing of the program runs after it.
void runGuarded(const std::function<void()>& body);
