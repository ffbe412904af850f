// A card effect made by the battle logic rather than read from a card (a
// rebound, an item discard, a parameter copy, an ability break, a scripted
// effect): a parameter block of its own, at the defaults until its maker
// sets it key by key. It is never taken for an item-card effect.
#pragma once

#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardPropertyParams.h"

class CardEffectObjectVariable : public ICardEffectObject {
public:
    explicit CardEffectObjectVariable(ICommandUnit* user) : ICardEffectObject(user) {}

    float getFloat(int32_t key) const override { return params_.getFloat(key); }
    int32_t getInt(int32_t key) const override { return params_.getInt(key); }
    bool getBool(int32_t key) const override { return params_.getBool(key); }
    std::string getText(int32_t key) const override { return params_.getText(key); }

    // Keys 4, 6, 8, 11 to 41, 50 and 51; others (7 ＨＰ変化速度 and 9 ＭＰ変化倍率
    // among them) are ignored.
    virtual void setFloat(int32_t key, float value);
    // Key 5 (効果範囲タイプ) only.
    virtual void setInt(int32_t key, int32_t value);
    // Keys 1 (カード名称) and 49 (特殊処理名称) only.
    virtual void setText(int32_t key, const std::string& text);

private:
    // The block with its own name; card type 0.
    class Params : public ICardPropertyParams {
    public:
        const std::string& getName() const override { return block_.name; }
        CardPropertyBlock& block() { return block_; }
    };
    Params params_;
};
