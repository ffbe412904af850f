// The first maker logo, "MakerLogo\KTL_Logo.map": it plays its "KTL_Logo"
// animation and ends with it, or with a key or mouse button released once its
// first animation is past frame 60.
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "game/screens/MakerLogoScene.h"
#include "game/screens/WindowNotifyParams.h"

class LogoKTL : public MakerLogoScene, public QZCommonLib::ITemplateSubject<LogoKTLNotifyParam> {
public:
    LogoKTL();

protected:
    void tellEnd(bool byUser) override;
};
