// Resource names to disk paths: separators, letter case and confinement to the
// program directory (POSIX stat, opendir and getcwd).
#include "nativepath.h"

#include "cp932.h"

#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// '\' to '/', stepping over double-byte characters whose trail byte is 0x5C.
std::string slashed(std::string_view name) {
    // Replaces byte for byte, so offsets and length stay those of the cp932 name. The bytes 0x83
    // 0x5C, one double-byte character, pass through whole, while a lone 0x5C becomes '/'.
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (isCp932LeadByte(c) && i + 1 < out.size())
            ++i;
        else if (c == '\\')
            out[i] = '/';
    }
    return out;
}

// Cuts at each '/' and keeps what is neither empty nor ".", so "/a//b/./c/" gives a, b, c. The
// loop runs while start <= size because the last part ends at the end of the text, not at a
// separator. A leading '/' leaves no trace here; the caller has to test for it.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string part(path.substr(start, end - start));
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Doubles the buffer from 4096 bytes while getcwd fails, whatever the reason, and gives up with an
// empty string once a buffer over 1 MiB has failed. nativePath then refuses absolute names.
std::string workingDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The entry of directory `parent` named `part` in any letter case; `part` itself
// when it exists as written or nothing matches.
std::string matchEntry(const std::string& parent, const std::string& part) {
    // The exact name is tried first, which spares the directory scan and lets it win over a
    // neighbour that differs only in case. lstat does not follow links, so a link with a missing
    // target counts as existing too.
    const std::string exact = parent + "/" + part;
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0) return part;
    // A parent that is missing or cannot be read gives the part back as written, so the rest of a
    // path not yet on disk passes through unchanged.
    DIR* dir = opendir(parent.c_str());
    if (!dir) return part;
    std::string found = part;
    while (dirent* entry = readdir(dir)) {
        if (equalsNoCase(entry->d_name, part)) {
            // Copied here because the entry belongs to the directory stream and is gone after
            // closedir. If several names match, the first one readdir delivers is taken.
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

std::optional<std::string> nativePath(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    // The separators must be changed while the bytes are still cp932: the lead-byte test would
    // misread UTF-8.
    const std::string path = cp932ToUtf8(slashed(name));

    std::vector<std::string> parts = components(path);
    // Refused anywhere in the name, even where it would stay inside, as in "a/../b".
    for (const std::string& part : parts)
        if (part == "..") return std::nullopt;

    if (path[0] == '/') {
        // Absolute: only a place inside the program directory is accepted.
        const std::vector<std::string> root = components(workingDirectory());
        // With the program in /srv/app, "/srv/app/data/x" is cut down to data/x. A root without
        // components, from a failed lookup or the directory "/", refuses every absolute name.
        if (root.empty() || parts.size() < root.size()) return std::nullopt;
        // Whole components are compared, so /srv/app2 does not pass for /srv/app. Unlike the parts
        // below the root, these must match in letter case.
        for (size_t i = 0; i < root.size(); ++i)
            if (parts[i] != root[i]) return std::nullopt;
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(root.size()));
    }

    // Works from left to right: each part is looked up in the directory already resolved, so the
    // case of the parents is right before their entries are searched.
    std::string resolved = ".";
    for (const std::string& part : parts) {
        const std::string entry = matchEntry(resolved, part);
        resolved.push_back('/');
        resolved.append(entry);
    }
    if (resolved == ".") return resolved;
    // Takes off the leading "./" that the lookups needed.
    return resolved.substr(2);
}

bool matchFilePattern(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the pattern just after this '*' and the name position where its run ends,
            // at first an empty run. Only the latest '*' is kept; lengthening an earlier one could
            // not help.
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const size_t pl = cp932CharLength(pattern, p);
            const size_t nl = cp932CharLength(name, n);
            // '?' takes a whole character, one or two bytes. Double-byte characters must be equal
            // byte for byte, since folding case on a trail byte could make two different
            // characters equal.
            const bool same = pattern[p] == '?' ? true
                              : pl == 1 && nl == 1
                                  ? std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                        std::tolower(static_cast<unsigned char>(name[n]))
                                  : pattern.substr(p, pl) == name.substr(n, nl);
            if (same) {
                p += pattern[p] == '?' ? 1 : pl;
                n += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // On a mismatch the last '*' swallows one more character and matching resumes behind it.
        // For "a*b" and "aXbYb" the first b matches, Y does not, and the run grows until the final
        // b fits.
        p = starP;
        starN += cp932CharLength(name, starN);
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace platform
