// Path, file-time and directory-listing helpers over the Win32 file services.
// Names are cp932 with '\' or '/' separators, as the program writes them.
#pragma once

#include <string>
#include <vector>

namespace QZCommonLib {

// ---------------------------------------------------------------- paths

// The working directory as an absolute name; empty when it cannot be read.
std::string currentDirectory();

// Removes every trailing '\' and '/'. The trail byte of a double-byte
// character (0x5C in "ソ") is part of the name and stays.
void stripTrailingSeparators(std::string& path);
std::string withoutTrailingSeparators(std::string path);

// directory + '\' + name, without trailing separators.
std::string joinPath(const std::string& directory, const std::string& name);

// ---------------------------------------------------------------- directories

// Every entry of the folder that matches the pattern ('?', '*', letter case
// ignored), "." and ".." left out, as joinPath(directory, entry), in the order
// the file system gives them. Empty when the folder does not exist.
std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern);

}  // namespace QZCommonLib
