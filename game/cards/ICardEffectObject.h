// One running card effect as the units and bullets see it: its parameters by
// card property key, the pair that identifies it, and a restart.
#pragma once

#include <cstdint>
#include <string>

class ICardEffectObject {
public:
    // The unit number of the unit whose card made it and the effect's own
    // identifier: two effects of one source and one identifier are copies.
    struct Identity {
        int32_t sourceUnit = -1;
        int32_t id = 0;
        bool operator==(const Identity&) const = default;
    };

    virtual ~ICardEffectObject() = default;

    // The value of a key of that type; 0, false or an empty text when the
    // effect has none.
    virtual float getFloat(int key) const = 0;
    virtual int getInt(int key) const = 0;
    virtual bool getBool(int key) const = 0;
    virtual std::string getText(int key) const = 0;
    virtual Identity getIdentity() const = 0;
    // Runs again from an elapsed time of 0.
    virtual void restart() = 0;
};
