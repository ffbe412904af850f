// A square height map drawn as text, for route tests: row k is cell row z = k,
// column k is x = k; '#' is an impassable cell, every other character a
// passable one, and letters mark cells a test looks up. The map has two blocks
// a side, so the rows must be an even number of even length.
#pragma once

#include "commonlib/field/AStarNodeAttr.h"
#include "commonlib/field/HeightMap.h"

#include <d3dx9math.h>

#include <stdexcept>
#include <string>
#include <vector>

class TextTerrain {
public:
    // With singleCells every cell also carries the object flag, so that every
    // path node is one cell and a step costs one cell length (20).
    explicit TextTerrain(std::vector<std::string> rows, bool singleCells = true)
        : rows_(std::move(rows)), map_(2, static_cast<int>(rows_.size()) / 2) {
        using QZCommonLib::HeightMap;
        const std::uint16_t base = singleCells ? HeightMap::kObjectHere : 0;
        for (int z = 0; z < side(); ++z) {
            for (int x = 0; x < side(); ++x) {
                const bool wall = rows_[z][x] == '#';
                map_.cellAt(x, z).setFlags(wall ? base | HeightMap::kImpassable | HeightMap::kObjectHere : base);
            }
        }
        map_.buildPathGrid();
    }

    QZCommonLib::HeightMap& map() { return map_; }
    int side() const { return static_cast<int>(rows_.size()); }

    // The path node of the cell marked by the letter.
    QZCommonLib::AStarNodeAttr* node(char mark) {
        int x, z;
        find(mark, &x, &z);
        return map_.cellAt(x, z).pathNode();
    }
    // The centre of the cell marked by the letter, on the ground.
    D3DXVECTOR3 centre(char mark) {
        int x, z;
        find(mark, &x, &z);
        const float half = map_.fieldWidth() / 2.0f;
        const float size = map_.cellSize();
        return {size * (static_cast<float>(x) + 0.5f) - half, 0.0f, size * (static_cast<float>(z) + 0.5f) - half};
    }

private:
    void find(char mark, int* x, int* z) const {
        for (*z = 0; *z < side(); ++*z) {
            const std::size_t at = rows_[*z].find(mark);
            if (at != std::string::npos) {
                *x = static_cast<int>(at);
                return;
            }
        }
        throw std::logic_error(std::string("no cell marked ") + mark);
    }

    std::vector<std::string> rows_;
    QZCommonLib::HeightMap map_;
};
