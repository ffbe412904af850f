// One running card effect, as the lists, the damage rule and the states read
// it: its parameters by card key, who made it, and a restart.
#pragma once

#include <cstdint>
#include <string>

class ICardEffectObject {
public:
    virtual ~ICardEffectObject() = default;

    // The effect's parameters by CardPropertyKey; a key of another type
    // answers 0, false or an empty text.
    virtual float getFloat(int32_t key) const = 0;
    virtual int32_t getInt(int32_t key) const = 0;
    virtual bool getBool(int32_t key) const = 0;
    virtual std::string getText(int32_t key) const = 0;
    // The unit number that started it, and its own identifier.
    virtual int32_t getSourceUnit() const = 0;
    virtual int32_t getIdentifier() const = 0;
    // Elapsed time back to 0.
    virtual void restart() = 0;
};
