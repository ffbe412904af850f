// Random generators: the interface that unit, card and engine code draw from,
// a 16-bit shift-and-add generator (also the pack format's keystream) and the
// C run time's linear congruential rand.
#pragma once

#include <cstdint>

namespace QZCommonLib {

class IRandom {
public:
    virtual ~IRandom();

    // Restarts the sequence: the same value gives the same draws.
    virtual void seed(uint32_t value) = 0;
    // The largest value next() returns.
    virtual int max() = 0;
    // A draw scaled to 0..1; whether 1 itself can come out depends on the
    // generator. Double, so that a value just below 1 is not rounded up to it.
    virtual double nextReal() = 0;
    // A draw from 0 to max().
    virtual int next() = 0;
    // nextReal() * n truncated toward zero: 0..n-1, and n itself when
    // nextReal() can reach 1 (BasicRandom does, about once in 65536).
    virtual int ranged(int n);

    // ranged(n) capped at n - 1, for indexing an array of n elements.
    int rangedIndex(int n);
};

// Three 32-bit words, each shifted right by one with a bit of its neighbour
// fed in at the top and a fixed offset added; the new third word mixes them by
// XOR and addition. Draws are 16 bits; nextReal() divides by 0xFFFF, so it
// reaches 1. The pack writer and reader depend on this exact sequence: any
// change here makes every scrambled pack unreadable.
class BasicRandom : public IRandom {
public:
    // Seeded from timeGetTime.
    BasicRandom();
    explicit BasicRandom(uint32_t value);

    void seed(uint32_t value) override;
    int max() override;
    double nextReal() override;
    int next() override;

private:
    uint32_t state_[3];
};

// The Microsoft C run time's rand: state = state * 214013 + 2531011, draws are
// bits 16-30. nextReal() combines two draws into 23 bits, so it stays below 1.
class LenearCombinationMethodRandom : public IRandom {
public:
    // Seeded from timeGetTime.
    LenearCombinationMethodRandom();
    explicit LenearCombinationMethodRandom(uint32_t value);

    void seed(uint32_t value) override;
    int max() override;
    double nextReal() override;
    int next() override;

private:
    uint32_t multiplier_ = 214013;
    uint32_t increment_ = 2531011;
    uint32_t state_ = 0;
};

}  // namespace QZCommonLib
