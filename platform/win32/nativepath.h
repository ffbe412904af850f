// The one mapping from the program's file names to the disk. Every file-system
// access of the program goes through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Maps a name as the program writes it (cp932; '\' or '/' separators; any
// letter case) to a path on disk, relative to the program directory (the
// working directory):
//   - separators become '/', empty and "." components are dropped;
//   - each component is matched case-insensitively (ASCII letters only) with
//     the names on disk; a component with no match is kept as written, so a
//     file that is about to be created maps too;
//   - the name is refused (nullopt) when it is empty, holds a drive letter or
//     a ".." component, or is absolute without naming a place inside the
//     program directory. The program directory itself maps to ".".
std::optional<std::string> nativePath(std::string_view name);

// True when a cp932 name matches a pattern with '?' (one character) and '*'
// (any run), ASCII letters compared without case, as FindFirstFileA does.
bool matchFilePattern(std::string_view pattern, std::string_view name);

}  // namespace platform
