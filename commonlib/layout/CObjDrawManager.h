// The layout renderer's holder of one part: the part itself, in which frames
// of its animation it is shown, and its draw state. It observes the layout
// buffer and hands a new atlas texture to its part.
#pragma once

#include "commonlib/layout/AbstractSubject.h"

#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class CGuiParts;

class CObjDrawManager : public IObserver {
public:
    CObjDrawManager(int frameCount, bool drawn, const std::string& animationName);
    ~CObjDrawManager() override;

    void update(AbstractSubject* subject, const INotifyParameter& parameter) override;

    // Takes the part (owned).
    void setPart(std::unique_ptr<CGuiParts> part);
    CGuiParts* part() const { return part_.get(); }
    bool isDrawn() const { return drawn_; }
    int frameCount() const { return frameCount_; }
    std::vector<unsigned char>& framePresence() { return presence_; }
    // 0 normal, 1 pointer over, 2 selected: the state image the part draws.
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }
    const std::string& animationName() const { return animationName_; }

private:
    bool drawn_;
    int frameCount_;
    std::unique_ptr<CGuiParts> part_;
    std::vector<unsigned char> presence_;
    int state_ = 0;
    std::string animationName_;
};

}  // namespace QZCommonLib
