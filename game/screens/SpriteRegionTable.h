// The head-up sprite table ("w_battle.csv"): the pieces of the HUD texture by
// name, each a source rectangle and the screen position where it belongs.
// The battle scene loads it while it builds its panels and deletes it after.
#pragma once

#include "commonlib/gui/QZComponent.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>

struct SpriteRegion {
    std::string text;  // the line's first field; nothing reads it
    int u = 0, v = 0, width = 0, height = 0;
    int x = 0, y = 0;
    QZCommonLib::QZPosition position;  // x, y as a component position
    int g = 0;                         // the eighth field; nothing reads it
};

class SpriteRegionTable {
public:
    // Reports go to report, which must outlive the table.
    explicit SpriteRegionTable(std::ostream& report);

    // Keeps the first record of a name.
    void insert(const std::string& name, const SpriteRegion& region);
    // The record of exactly that name. A name the table lacks is reported
    // once and answers an empty piece at (0, 0), so a HUD still builds.
    const SpriteRegion& find(const std::string& name) const;
    size_t size() const { return regions_.size(); }

private:
    std::map<std::string, SpriteRegion> regions_;
    mutable std::set<std::string> reported_;
    std::ostream& report_;
};

// Reads the table from in: one piece a line as text, u, v, width, height, x,
// y, g, name, split at runs of commas; an empty line or the end ends it. A
// line of fewer than nine fields is reported (source and line) and skipped.
std::unique_ptr<SpriteRegionTable> readSpriteRegionTable(std::istream& in, const std::string& source,
                                                         std::ostream& report);
// The table of a packed entry (no loose file is read); an entry no mounted
// pack holds gives an empty table.
std::unique_ptr<SpriteRegionTable> loadSpriteRegionTable(const std::string& name, std::ostream& report);
std::unique_ptr<SpriteRegionTable> loadSpriteRegionTable(const std::string& name);
