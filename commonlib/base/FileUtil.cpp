// Path helpers over the C run-time name functions, the Win32 file handles
// and the FindFirstFileA family; the shell open with its error boxes.
#include "commonlib/base/FileUtil.h"

#include <cp932.h>
#include <io.h>
#include <nativepath.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace QZCommonLib {

std::string currentDirectory() {
    // Linux paths may be longer than MAX_PATH: take the size the call asks for.
    std::string buffer(MAX_PATH, '\0');
    // The result excludes the terminator when the name fits and is the needed size including it
    // when it does not, so a length at or above the buffer size means too small. A failed call
    // returns 0 and ends as an empty string.
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        // The directory may have changed to a longer one between the two calls.
        if (length >= buffer.size()) return {};
    }
    buffer.resize(length);
    return buffer;
}

void stripTrailingSeparators(std::string& path) {
    // Scan forward: only the lead bytes tell whether a 0x5C ends a character.
    size_t end = 0;
    // end is the length up to the last byte that is not a trailing separator. For "dir\ソ\" the
    // bytes of ソ are 83 5C at positions 4 and 5, so end becomes 6 and only the final '\' goes. A
    // path of separators alone becomes empty.
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        // A lead byte takes its trail byte with it; one at the very end has none and counts as a
        // plain character.
        if (platform::isCp932LeadByte(c) && i + 1 < path.size())
            end = ++i + 1;
        else if (c != '\\' && c != '/')
            end = i + 1;
    }
    path.resize(end);
}

std::string withoutTrailingSeparators(std::string path) {
    stripTrailingSeparators(path);
    return path;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    // An empty name gives the directory itself, without its trailing separators.
    return withoutTrailingSeparators(directory + '\\' + name);
}

std::string fullPath(const std::string& path) {
    // No MAX_PATH buffer: Linux names may be longer.
    const std::unique_ptr<char, decltype(&std::free)> full(_fullpath(nullptr, path.c_str(), 0), &std::free);
    // With a null buffer _fullpath allocates its result with malloc, hence the std::free deleter;
    // null means it failed.
    return full ? withoutTrailingSeparators(full.get()) : std::string();
}

std::string pathExtension(const std::string& path) {
    char ext[_MAX_EXT];
    _splitpath(path.c_str(), nullptr, nullptr, nullptr, ext);
    return ext;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current = path.substr(0, MAX_PATH);
    std::string firstDir;
    bool first = true;
    // Each round takes the last component off and goes on with the folder before it, so parts
    // fills from last to first. "C:\a\b.txt" gives "b.txt" with folder "\a\", then "a" with folder
    // "\", then nothing, which ends the loop. With the root marker added and the order reversed,
    // the result is "\", "a", "b.txt".
    for (;;) {
        char dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(current.c_str(), nullptr, dir, fname, ext);
        if (first) {
            // Kept from the first round, because the later rounds consume the leading separators
            // that tell an absolute path.
            firstDir = dir;
            first = false;
        }
        // A trailing or doubled separator leaves an empty name, which adds no component.
        if (fname[0] || ext[0]) parts.push_back(std::string(fname) + ext);
        if (!dir[0]) break;
        // Drops the separator that ends dir; with it the next split would find no name.
        current.assign(dir, std::char_traits<char>::length(dir) - 1);
    }
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (!firstDir.empty() && isSeparator(firstDir[0]))
        parts.push_back(firstDir.size() >= 2 && firstDir[0] == '\\' && firstDir[1] == '\\' ? "\\\\" : "\\");
    std::reverse(parts.begin(), parts.end());
    return parts;
}

bool fileExists(const std::string& path) { return _access(path.c_str(), 0) == 0; }

bool isReadableFile(const std::string& path) {
    const std::optional<std::string> native = platform::nativePath(path);
    struct stat st;
    // stat must come first: access alone would also accept a folder.
    return native && stat(native->c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(native->c_str(), R_OK) == 0;
}

uint64_t lastWriteTime(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    FILETIME written{};
    const BOOL ok = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    // The two halves form one 64-bit number, so times compare as plain integers; a failed time
    // query gives 0 as well.
    return ok ? (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime : 0;
}

std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> names;
    const std::optional<std::string> folder = platform::nativePath(directory);
    struct stat st;
    // A missing folder, or a path that names a file, gives an empty list before any search starts.
    if (!folder || stat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return names;

    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((directory + '\\' + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already delivered the first entry, so it is handled before the next one
    // is asked for.
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(joinPath(directory, name));
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

namespace {

// The Windows texts of ShellExecute's error codes; null for other results.
const char* shellErrorText(intptr_t code) {
    // ShellExecute reports success with values above 32; these reach the default and give no text.
    switch (code) {
    case 0: return "メモリまたはリソースが不足しています。";
    case 2: return "指定されたファイルが見つかりませんでした。";
    case 3: return "指定されたパスが見つかりませんでした。";
    case 5: return "オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。";
    case 8: return "操作を完了するのに十分なメモリがありません。";
    case 11: return ".exe ファイルが無効です。Win32 の .exe ではないか、.exe イメージ内にエラーがあります。";
    case 26: return "共有違反が発生しました。";
    case 27: return "ファイル名の関連付けが不完全または無効です。";
    case 28: return "要求がタイムアウトしたので、DDE トランザクションを完了できませんでした。";
    case 29: return "DDE トランザクションが失敗しました。";
    case 30: return "ほかの DDE トランザクションが現在処理中なので、DDE トランザクションを完了できませんでした。";
    case 31:
        return "指定されたファイル拡張子に関連付けられたアプリケーションがありません。"
               "印刷可能ではないファイルを印刷しようとした場合も、このエラーが返ります。";
    case 32: return "指定されたダイナミックリンクライブラリ（DLL）が見つかりませんでした。";
    default: return nullptr;
    }
}

// The box for a ShellExecuteA result that has a text. Asked on the thread
// that waits for xdg-open, it is handed to the main thread.
void showShellError(intptr_t result) {
    // A result without a text shows no box. The texts are UTF-8 here and are converted because
    // MessageBoxA is given cp932.
    if (const char* text = shellErrorText(result))
        MessageBoxA(nullptr, platform::utf8ToCp932(text).c_str(), "ShellExecute", MB_OK);
}

}  // namespace

void shellExecuteWithMessage(HWND window, const char* operation, const char* file, const char* parameters,
                             const char* directory, INT showCommand) {
    // xdg-open's own failure is known only after ShellExecuteA has answered.
    platform::setShellLateFailureHandler(showShellError);
    // The handler has to be installed by now, since the late failure can arrive on another thread
    // once this call has started the program.
    const HINSTANCE result = ShellExecuteA(window, operation, file, parameters, directory, showCommand);
    // The returned HINSTANCE is a status number here and not a handle, hence the cast to an
    // integer.
    showShellError(reinterpret_cast<intptr_t>(result));
}

void openWithShell(const std::string& path) {
    shellExecuteWithMessage(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace QZCommonLib
