// The second maker logo, "MakerLogo\PELMOR_Logo.map": it plays its
// "PELMOR_Logo" animation from the start frame it is given and ends with it,
// or with any key or mouse button released.
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "game/screens/MakerLogoScene.h"
#include "game/screens/WindowNotifyParams.h"

class LogoPelmor : public MakerLogoScene, public QZCommonLib::ITemplateSubject<LogoPelmorNotifyParam> {
public:
    // 0, or 60 after a first logo that the user ended.
    explicit LogoPelmor(int startFrame);

    int getStartFrame() const { return startFrame_; }

protected:
    void tellEnd(bool byUser) override;

private:
    int startFrame_;
};
