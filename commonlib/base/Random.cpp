/*
 * Both generators produce integer draws, and the shared base turns their scaled real into a range.
 * Each seed fills the state and then discards one draw, so a caller's first draw is the second
 * step. Draws change the state without a lock, so threads sharing a generator must take turns.
 */
#include "commonlib/base/Random.h"

#include <algorithm>
#include <windows.h>

namespace QZCommonLib {

// ---------------------------------------------------------------- IRandom

IRandom::~IRandom() = default;

int IRandom::ranged(int n) {
    return static_cast<int>(static_cast<long double>(nextReal()) * n);
}

// n must be at least 1: for 0 the cap yields -1. With n = 10, a real of exactly 1 gives 10, capped
// to 9.
int IRandom::rangedIndex(int n) {
    return std::min(ranged(n), n - 1);
}

// ---------------------------------------------------------------- BasicRandom

BasicRandom::BasicRandom() : BasicRandom(timeGetTime()) {}

BasicRandom::BasicRandom(uint32_t value) : state_{} {
    seed(value);
}

void BasicRandom::seed(uint32_t value) {
    state_[0] = value ^ 0x3C6EF372u;
    state_[1] = value * 0x9E3779B1u + 0x7F4A7C15u;
    state_[2] = ~value ^ (value << 13) ^ 0xA54FF53Au;
    next();
}

int BasicRandom::max() {
    return 0xFFFF;
}

double BasicRandom::nextReal() {
    return static_cast<double>(next()) / max();
}

int BasicRandom::next() {
    // All three sums read the old words before any is overwritten; x survives only through the
    // third word.
    const uint32_t x = ((state_[0] >> 1) | (state_[1] << 31)) + 0x6C8E9CF5u;
    const uint32_t y = ((state_[1] >> 1) | (state_[2] << 31)) + 0x9E3779B9u;
    const uint32_t z = ((state_[2] >> 1) | (state_[0] << 31)) + 0x7F4A7C15u;
    state_[0] = y;
    state_[1] = z;
    state_[2] = (x ^ y) + z;
    // The middle bits: the lowest ones of a sum carry the least mixing.
    return static_cast<int>((state_[2] >> 8) & 0xFFFF);
}

// ---------------------------------------------------------------- LenearCombinationMethodRandom

LenearCombinationMethodRandom::LenearCombinationMethodRandom() : LenearCombinationMethodRandom(timeGetTime()) {}

LenearCombinationMethodRandom::LenearCombinationMethodRandom(uint32_t value) {
    seed(value);
}

void LenearCombinationMethodRandom::seed(uint32_t value) {
    state_ = value;
    next();
}

int LenearCombinationMethodRandom::max() {
    return 0x7FFF;
}

double LenearCombinationMethodRandom::nextReal() {
    const int a = next();
    const int b = next();
    // (2^23 + 1) * 2^-46: the float nearest to 1 / 8388607.
    constexpr float scale = 8388609.0f / 70368744177664.0f;
    // The largest 23-bit value, 8388607, times the scale is 1 - 2^-46, still below 1.
    return static_cast<double>((a << 8) ^ b) * scale;
}

int LenearCombinationMethodRandom::next() {
    // Unsigned wrap keeps the state modulo 2^32. seed(1) discards 41, so the next draw is 18467.
    state_ = state_ * multiplier_ + increment_;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

}  // namespace QZCommonLib
