// The motion of a ring effect: the record the ring owns and asks to step
// itself every update, and whose current values the ring turns into its
// world matrix and opacity. BasicRingParameter spins, rises and fades;
// UpDownRingParameter travels up or down in passes with a bell of opacity;
// SphereUpDownRingParameter travels through a ball's height scaled to its
// outline.
//
// All of it runs on the thread that updates the ring, which follows the
// unit's logic position; the ring copies what it draws at its snapshot.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;
namespace QZCommonLib {
class Material;
}

class BasicRingParameter {
public:
    BasicRingParameter() = default;
    BasicRingParameter(const BasicRingParameter&) = delete;
    BasicRingParameter& operator=(const BasicRingParameter&) = delete;

    virtual ~BasicRingParameter() = default;
    // Once, after the ring has set the parameter up.
    virtual void start() {}
    // Rises, spins (the new speed turning it), follows the unit and fades.
    virtual void update(float dt);
    virtual void setSrcBlend(int32_t code) { srcBlend = code; }
    virtual void setDestBlend(int32_t code) { destBlend = code; }
    virtual int32_t getSrcBlend() const { return srcBlend; }
    virtual int32_t getDestBlend() const { return destBlend; }
    virtual void setValue(float radius) { value = radius; }
    virtual float getValue() const { return value; }
    // Ends the looping of the up-and-down kinds.
    virtual void markFinished() { finished = true; }
    virtual void setSpinAndAlpha(float spin, float opacity) {
        spinSpeed = spin;
        alpha = opacity;
    }

    // Every field below, the unit, texture and flags included.
    void copyFrom(const BasicRingParameter& other);

    int32_t srcBlend = 5;   // source alpha
    int32_t destBlend = 6;  // inverse source alpha
    float value = 1;        // base radius
    float radiusRatio = 0.6f;  // of the unit's bounding radius, giving value
    float bandWidth = 3;
    float spinSpeed = 0;         // degrees per second
    float spinAcceleration = 0;  // degrees per second per second
    float riseSpeed = 0;
    float fadeRate = 0;  // alpha lost per second
    int32_t segments = 24;
    int32_t bands = 6;
    D3DXVECTOR3 scale{1, 1, 1};
    D3DXVECTOR3 colour{1, 1, 1};
    float alpha = 1;
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 offset{0, 0, 0};
    ICommandUnit* unit = nullptr;  // not owned
    float heightOffset = 0;
    float angle = 0;  // degrees
    const QZCommonLib::Material* texture = nullptr;  // not owned
    bool additive = false;
    bool finished = false;

protected:
    // Steps 1 and 2 of update: rise and spin.
    void riseAndSpin(float dt);
    // The unit's position (the origin without a unit).
    D3DXVECTOR3 unitPosition() const;
};

// Passes of travelLength downwards (or upwards) at travelSpeed, the opacity a
// bell peaking at startAlpha mid-pass, never below 0.01 until finished.
class UpDownRingParameter : public BasicRingParameter {
public:
    explicit UpDownRingParameter(float length) : travelLength(length) {}

    void start() override;
    void update(float dt) override;
    // Also makes alpha the peak of every pass.
    void setSpinAndAlpha(float spin, float opacity) override;

    bool downward = true;
    float travelSpeed = 10;
    float phaseTime = 0;
    float travelLength;
    float startAlpha = 0;
};

// Passes through 2 x halfHeight centred halfHeight above the unit (plus
// heightOffset), the horizontal scale following a ball's outline: 0 at the
// ends, 1 halfway. A half height of 0 keeps the full scale.
class SphereUpDownRingParameter : public BasicRingParameter {
public:
    void start() override;
    void update(float dt) override;

    bool downward = true;
    float halfHeight = 5;
    float travelSpeed = 10;
    float phaseTime = 0;
};
