// The product's web page, opened by the main window: the address is the
// "WebPage" setting, by default the page laid out beside the program.
#pragma once

#include <string>

// Whether the address may be handed to the desktop: an http, https or file
// address, or a file name of the program's folder (no scheme at all).
bool isOpenableWebAddress(const std::string& address);

// Opens the address with the desktop's handler; a failure, or an address of
// any other kind, shows the shell's "ShellExecute" box.
void openWebPage(const std::string& address);
