// Told by a scroll bar when the user pages or steps it; each operation moves
// the given slider.
#pragma once

namespace QZCommonLib {

class QZVarticalProgressBar;

class IScrollBarEventListener {
public:
    virtual void pageUp(QZVarticalProgressBar* slider) = 0;
    virtual void pageDown(QZVarticalProgressBar* slider) = 0;
    virtual void checkScroll(QZVarticalProgressBar* slider) = 0;
    virtual void lineUp(QZVarticalProgressBar* slider) = 0;
    virtual void lineDown(QZVarticalProgressBar* slider) = 0;

protected:
    ~IScrollBarEventListener() = default;
};

}  // namespace QZCommonLib
