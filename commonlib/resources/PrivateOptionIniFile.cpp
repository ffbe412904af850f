/*
 * Keeps one INI section in a map from key to text and serves typed reads and writes from it.
 * open() fills the map through readSection() when the file can be read, otherwise through the
 * derived class's setDefaults(). Values stay text: setInt() and setBool() format theirs and pass
 * it to setString(), while the getters parse at each call. open() holds the recursive lock while
 * it fills the map, so setDefaults() can call the setters, which take the lock again.
 */
#include "commonlib/resources/PrivateOptionIniFile.h"

#include "commonlib/base/FileUtil.h"

#include <cp932.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace QZCommonLib {

namespace {

constexpr DWORD sectionBufferSize = 65536;

// Folds only the letters of a, so b must be given in lower case: "FALSE" matches "false".
bool equalsNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

PrivateOptionIniFile::PrivateOptionIniFile() = default;

PrivateOptionIniFile::~PrivateOptionIniFile() = default;

void PrivateOptionIniFile::open(const std::string& fileName, const std::string& sectionName, bool clear) {
    CriticalSection::Guard guard(lock_);
    if (clear) store_.clear();
    fileName_ = fileName;
    fileExists_ = _access(fileName.c_str(), 0) == 0;
    // What is there but cannot be read as a file (a folder, a FIFO) counts as
    // missing: the defaults stand, and nothing waits on it or fails over it.
    if (fileExists_ && !isReadableFile(fileName)) {
        std::fprintf(stderr, "corvantis-bench: %s is not a readable file: the defaults stand\n",
                     platform::cp932ToUtf8(fileName).c_str());
        fileExists_ = false;
    }
    // Both names must be set before readSection(), which takes them from the members.
    sectionName_ = sectionName;
    if (fileExists_)
        readSection();
    else
        setDefaults();
}

void PrivateOptionIniFile::readSection() {
    if (fileName_.empty()) return;
    std::vector<char> buffer(sectionBufferSize);
    const DWORD length =
        GetPrivateProfileSectionA(sectionName_.c_str(), buffer.data(), sectionBufferSize, fileName_.c_str());
    // An empty or missing section leaves the store as it was; setDefaults() is not called for it.
    if (length == 0 || buffer[0] == '\0') return;
    // Zero-terminated lines; an empty one ends the list.
    for (const char* line = buffer.data(); *line; line += std::strlen(line) + 1) {
        const char* first = std::strchr(line, '=');
        // A line without '=' has no value: it is not a setting.
        if (!first) continue;
        // The key ends at the first '=' and the value starts after the last one: "a=b=c" stores
        // "c" under "a".
        const char* last = std::strrchr(line, '=');
        store_[std::string(line, first)] = last + 1;
    }
}

// ---------------------------------------------------------------- reads

int PrivateOptionIniFile::getInt(const std::string& key) const {
    CriticalSection::Guard guard(lock_);
    const auto it = store_.find(key);
    if (it == store_.end()) return 0;
    // strtoll stops at its own limits instead of wrapping, so the two tests below also catch
    // longer numbers: "99999999999" gives INT_MAX.
    const long long value = std::strtoll(it->second.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string PrivateOptionIniFile::getString(const std::string& key) const {
    CriticalSection::Guard guard(lock_);
    const auto it = store_.find(key);
    return it == store_.end() ? std::string() : it->second;
}

bool PrivateOptionIniFile::getBool(const std::string& key) const {
    CriticalSection::Guard guard(lock_);
    const auto it = store_.find(key);
    if (it == store_.end()) return false;
    const std::string& text = it->second;
    // Only the exact text "0" counts as zero here; "00" reads as true.
    return !(text.empty() || text == "0" || equalsNoCase(text, "false") || equalsNoCase(text, "no"));
}

// ---------------------------------------------------------------- writes

void PrivateOptionIniFile::setString(const std::string& key, const std::string& value) {
    CriticalSection::Guard guard(lock_);
    std::string& stored = store_[key];
    if (stored != value) dirty_ = true;
    stored = value;
}

void PrivateOptionIniFile::setInt(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

void PrivateOptionIniFile::setBool(const std::string& key, bool value) {
    // getBool() ignores case, so it reads "False" back as false.
    setString(key, value ? "True" : "False");
}

}  // namespace QZCommonLib
