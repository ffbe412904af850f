// Path, file-time and directory-listing helpers over the Win32 file services.
// Names are cp932 with '\' or '/' separators, as the program writes them.
#pragma once

#include <windows.h>

#include <cstdint>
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

// The absolute name of path (see _fullpath), without trailing separators;
// empty when it has none (a drive letter).
std::string fullPath(const std::string& path);

// The extension with its leading '.', empty when there is none.
std::string pathExtension(const std::string& path);

// The components of path, first to last: a root marker first when the path is
// absolute ("\\" for a path that begins with two separators, else "\"),
// then each folder, then the file. The drive letter is dropped; only the first
// 260 bytes of the path are read.
std::vector<std::string> splitPath(const std::string& path);

// ---------------------------------------------------------------- files

// True when the file or folder exists.
bool fileExists(const std::string& path);

// True when the path names a regular file that may be read; a folder, a FIFO
// or a device is none (and is not opened to find out).
bool isReadableFile(const std::string& path);

// The file's last-write time in FILETIME units (100 ns since 1601); 0 when the
// file cannot be opened.
uint64_t lastWriteTime(const std::string& path);

// ---------------------------------------------------------------- directories

// Every entry of the folder that matches the pattern ('?', '*', letter case
// ignored), "." and ".." left out, as joinPath(directory, entry), in the order
// the file system gives them. Empty when the folder does not exist.
std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern);

// ---------------------------------------------------------------- shell

// ShellExecuteA with the arguments; a failure the shell reports with one of the
// documented codes is shown in a message box captioned "ShellExecute" with
// the Windows text for that code. Nothing is returned either way. xdg-open's
// own failure comes after this has returned, and its box is handed to the
// main thread, which shows it at its next frame.
void shellExecuteWithMessage(HWND window, const char* operation, const char* file, const char* parameters,
                             const char* directory, INT showCommand);
// Opens a document or a web address with the desktop's handler.
void openWithShell(const std::string& path);

}  // namespace QZCommonLib
