// Told by a scroll list after every change of its top row, with the list's
// number, so that a window can refill its rows and its buttons' states.
#pragma once

namespace QZCommonLib {

class IUpdateScrollBtnValidity {
public:
    virtual void updateScrollBtnValidity(int listNumber) { (void)listNumber; }

protected:
    ~IUpdateScrollBtnValidity() = default;
};

}  // namespace QZCommonLib
