// The mounted pack archives: numbered packs of one prefix form a set, and the
// sets are searched in mount order. Mounting happens once at start-up on the
// main thread; afterwards every thread reads the list without locks.
#pragma once

#include "commonlib/resources/PackArchive.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QZCommonLib {

// The packs directory\prefix????.pak, highest number first.
class PackSet {
public:
    // Reads every pack the listing finds. A pack whose four digits differ from
    // its header's number, or whose format version is lower than that of a
    // lower-numbered pack kept before it, is left out silently. A pack that
    // cannot be read, is of an unknown format or is damaged throws
    // (std::runtime_error or corrupt_pack_exception from PackArchive): the
    // program does not run on part of its resources.
    PackSet(const std::string& directory, const std::string& prefix);
    ~PackSet();

    // The entry from the highest-numbered pack that holds the name.
    PackEntryLocation find(const std::string& name) const;
    // The sum of every pack's PackArchive::listWild.
    int listWild(const std::string& pattern, std::set<std::string>& names) const;

    size_t packCount() const { return packs_.size(); }

private:
    std::vector<std::unique_ptr<PackArchive>> packs_;
};

class PackFileSystem {
public:
    static PackFileSystem& instance();

    // Appends the set of the packs prefix????.pak in the working directory;
    // a prefix may begin with folders below it ("data/Resource", '\' or '/').
    void mount(const std::string& prefix);
    // The first hit over the sets in mount order; all zero on a miss.
    PackEntryLocation find(const std::string& name) const;
    // Adds the matching names of every pack to names; returns the number of
    // matches (a name in two packs counts twice).
    int listWild(const std::string& pattern, std::set<std::string>& names) const;

    // Drops every set, so that tests and tools can mount afresh. No stream may
    // be reading from a pack when it is called.
    void unmountAll();

private:
    PackFileSystem() = default;

    std::vector<std::unique_ptr<PackSet>> sets_;
};

}  // namespace QZCommonLib
