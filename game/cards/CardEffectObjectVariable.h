// A card effect made by the battle logic rather than read from a card: its
// own parameter values, set by key, for one target unit. The battle's logic
// effect list owns and runs it once started.
#pragma once

#include "game/cards/ICardEffectObject.h"

#include <map>
#include <string>

class ICommandUnit;

class CardEffectObjectVariable : public ICardEffectObject {
public:
    explicit CardEffectObjectVariable(ICommandUnit* target) : target_(target) {}

    void setText(int32_t key, std::string value) { texts_[key] = std::move(value); }
    void setInt(int32_t key, int32_t value) { ints_[key] = value; }
    void setFloat(int32_t key, float value) { floats_[key] = value; }
    // The unit number that made it and its own identifier.
    void setIdentity(int32_t sourceUnit, int32_t identifier) {
        sourceUnit_ = sourceUnit;
        identifier_ = identifier;
    }

    float getFloat(int32_t key) const override;
    int32_t getInt(int32_t key) const override;
    bool getBool(int32_t key) const override;
    std::string getText(int32_t key) const override;
    int32_t getSourceUnit() const override { return sourceUnit_; }
    int32_t getIdentifier() const override { return identifier_; }
    void restart() override { elapsed_ = 0; }

    // Counts its time from now on.
    void start() {
        started_ = true;
        elapsed_ = 0;
    }
    bool isStarted() const { return started_; }
    float getElapsed() const { return elapsed_; }
    ICommandUnit* getTarget() const { return target_; }

private:
    ICommandUnit* target_;  // not owned
    std::map<int32_t, std::string> texts_;
    std::map<int32_t, int32_t> ints_;
    std::map<int32_t, float> floats_;
    int32_t sourceUnit_ = -1;
    int32_t identifier_ = 0;
    bool started_ = false;
    float elapsed_ = 0;
};
