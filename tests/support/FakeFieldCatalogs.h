// Catalogues for terrain tests and benchmarks: a few map-object kinds with
// fixed attribute rows (or the rows of an attribute table) and boxes, and a
// number of texture names.
//   house  an obstacle of 2 x 2 cells from its own, 50 hit points, box 20 x 30 x 20
//   shed   an obstacle of its own cell, 3 hit points
//   tree   walk-through and obstacle: knocked over by units, one cell
//   bush   walk-through, one cell
//   sign   "nonHitrect": takes no cells
#pragma once

#include "commonlib/field/FieldFile.h"
#include "commonlib/field/IFieldCatalogs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeFieldCatalogs : public QZCommonLib::IFieldCatalogs {
public:
    using Attribute = QZCommonLib::MapObjectAttribute;

    explicit FakeFieldCatalogs(int textures = 4) : textures_(textures) {
        add("house", Attribute::kDestroy, 50.0f, false, true, {0, 0, 2, 2});
        add("shed", Attribute::kPack, 3.0f, false, true, {0, 0, 1, 1});
        add("tree", Attribute::kPack, 5.0f, true, true, {0, 0, 1, 1});
        add("bush", Attribute::kPack, 5.0f, true, false, {0, 0, 1, 1});
        add("sign", Attribute::kNonHitrect, 5.0f, false, true, {0, 0, 1, 1});
    }

    // Every row of the table, in name order.
    FakeFieldCatalogs(const std::map<std::string, Attribute>& table, int textures) : textures_(textures) {
        for (const auto& [name, row] : table) rows_.push_back(row);
    }

    static QZCommonLib::FieldCatalogsFactory factory(int textures = 4) {
        return [textures] { return std::make_unique<FakeFieldCatalogs>(textures); };
    }
    static QZCommonLib::FieldCatalogsFactory factory(const std::map<std::string, Attribute>& table, int textures) {
        return [table, textures] { return std::make_unique<FakeFieldCatalogs>(table, textures); };
    }

    int registerObject(const std::string& name) override {
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            if (rows_[k].name == name) return static_cast<int>(k);
        }
        return -1;
    }
    const Attribute& objectAttribute(int index) const override { return rows_[index]; }
    const QZCommonLib::BoundingBox& objectBox(int) const override { return box_; }
    int textureCount() const override { return textures_; }

private:
    void add(const char* name, Attribute::Kind kind, float hitPoints, bool walkThrough, bool obstacle,
             std::vector<int> footprint) {
        Attribute row;
        row.name = name;
        row.kind = kind;
        row.hitPoints = hitPoints;
        row.walkThrough = walkThrough;
        row.obstacle = obstacle;
        for (int k = 0; k < 4; ++k) row.footprint[k] = footprint[k];
        rows_.push_back(row);
    }

    std::vector<Attribute> rows_;
    QZCommonLib::BoundingBox box_{-10.0f, 10.0f, 0.0f, 30.0f, -10.0f, 10.0f};
    int textures_;
};
