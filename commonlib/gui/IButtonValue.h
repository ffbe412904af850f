// An on/off value that tells its listeners of every change.
#pragma once

#include "commonlib/base/ListenerSet.h"

#include <cstdint>

namespace QZCommonLib {

class IButtonValue;

class IButtonValueChangeListener {
public:
    virtual void valueChanged(IButtonValue* source, bool value) = 0;

protected:
    ~IButtonValueChangeListener() = default;
};

class IButtonValue {
public:
    virtual ~IButtonValue() = default;
    // Stores the state, then tells every listener (also when it is unchanged).
    virtual void setValue(bool value);
    virtual bool getValue();
    virtual void addListener(IButtonValueChangeListener* listener);
    // The listener, or null when it was not registered.
    virtual IButtonValueChangeListener* removeListener(IButtonValueChangeListener* listener);

private:
    std::uint8_t state_ = 0;
    ListenerSet<IButtonValueChangeListener> listeners_;
};

}  // namespace QZCommonLib
