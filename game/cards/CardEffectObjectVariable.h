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

    void setText(int key, std::string value) { texts_[key] = std::move(value); }
    void setInt(int key, int value) { ints_[key] = value; }
    void setFloat(int key, float value) { floats_[key] = value; }
    void setBool(int key, bool value) { bools_[key] = value; }
    void setIdentity(const Identity& identity) { identity_ = identity; }

    float getFloat(int key) const override;
    int getInt(int key) const override;
    bool getBool(int key) const override;
    std::string getText(int key) const override;
    Identity getIdentity() const override { return identity_; }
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
    std::map<int, std::string> texts_;
    std::map<int, int> ints_;
    std::map<int, float> floats_;
    std::map<int, bool> bools_;
    Identity identity_;
    bool started_ = false;
    float elapsed_ = 0;
};
