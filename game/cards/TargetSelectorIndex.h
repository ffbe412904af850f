// Which entry of the target-selector table a target type names.
#pragma once

constexpr int kTargetSelectorCount = 13;

// The target type itself for 0 to 12; entry 0 (the nearest enemy) otherwise.
constexpr int targetSelectorIndex(int targetType) {
    return targetType >= 0 && targetType < kTargetSelectorCount ? targetType : 0;
}
