// The hits a unit took over a battle, in order.
#pragma once

#include "game/units/BulletHitRecord.h"

#include <vector>

class BattleLog {
public:
    void add(const BulletHitRecord& record) { records_.push_back(record); }
    const std::vector<BulletHitRecord>& records() const { return records_; }

private:
    std::vector<BulletHitRecord> records_;
};
