// Told when a component gains or loses the keyboard focus.
#pragma once

namespace QZCommonLib {

class QZComponent;

class IFocusChangeListener {
public:
    virtual void focusChanged(QZComponent* component, bool lost) = 0;

protected:
    ~IFocusChangeListener() = default;
};

}  // namespace QZCommonLib
