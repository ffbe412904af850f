/*
 * Finds the pack that holds a name by asking the mounted packs in a fixed order until one answers.
 * Mounting splits a prefix into folder and file part, reads the matching packs and orders them. A
 * lookup then walks the sets in mount order and, inside a set, the packs from the highest number
 * down. An entry in a higher-numbered pack thus hides the same name in a lower one, and an earlier
 * set hides the later ones.
 */
#include "commonlib/resources/PackFileSystem.h"

#include "commonlib/base/FileUtil.h"

#include <windows.h>

#include <algorithm>

namespace QZCommonLib {

// ---------------------------------------------------------------- PackSet

PackSet::PackSet(const std::string& directory, const std::string& prefix) {
    std::vector<std::unique_ptr<PackArchive>> read;
    for (const std::string& path : listDirectory(directory, prefix + "????.pak")) {
        auto pack = std::make_unique<PackArchive>(path);
        if (pack->numberMatchesName()) read.push_back(std::move(pack));
    }
    // The version filter below needs ascending numbers. With pack 1 at version word 3, pack 2 at 2
    // and pack 3 at 4, pack 2 is dropped while 1 and 3 stay.
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b) { return a->number() < b->number(); });
    // A pack may not have an older format than a lower-numbered pack kept before it.
    uint32_t version = 0;
    for (auto& pack : read) {
        if (pack->versionWord() < version) continue;
        version = pack->versionWord();
        packs_.push_back(std::move(pack));
    }
    std::stable_sort(packs_.begin(), packs_.end(),
                     [](const auto& a, const auto& b) { return a->number() > b->number(); });
}

PackSet::~PackSet() = default;

PackEntryLocation PackSet::find(const std::string& name) const {
    for (const auto& pack : packs_) {
        const PackEntryLocation location = pack->find(name);
        if (location.path) return location;
    }
    return {};
}

int PackSet::listWild(const std::string& pattern, std::set<std::string>& names) const {
    int count = 0;
    for (const auto& pack : packs_) count += pack->listWild(pattern, names);
    return count;
}

// ---------------------------------------------------------------- PackFileSystem

PackFileSystem& PackFileSystem::instance() {
    static PackFileSystem fileSystem;
    return fileSystem;
}

void PackFileSystem::mount(const std::string& prefix) {
    // The listing gives bare file names, joined to the folder it listed: a
    // folder in the prefix is the folder to list.
    char folder[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    // "data/Resource" splits into "data/" and "Resource". The extension is joined back on so that
    // a prefix with a dot in it stays whole.
    _splitpath(prefix.c_str(), nullptr, folder, name, ext);
    sets_.push_back(std::make_unique<PackSet>(joinPath(".", folder), std::string(name) + ext));
}

PackEntryLocation PackFileSystem::find(const std::string& name) const {
    for (const auto& set : sets_) {
        const PackEntryLocation location = set->find(name);
        if (location.path) return location;
    }
    return {};
}

int PackFileSystem::listWild(const std::string& pattern, std::set<std::string>& names) const {
    int count = 0;
    for (const auto& set : sets_) count += set->listWild(pattern, names);
    return count;
}

void PackFileSystem::unmountAll() {
    sets_.clear();
}

}  // namespace QZCommonLib
