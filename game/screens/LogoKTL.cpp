/*
 * Sets up the first maker logo and reports its end.
 */
#include "game/screens/LogoKTL.h"

LogoKTL::LogoKTL() : MakerLogoScene("MakerLogo\\KTL_Logo.map", "KTL_Logo", 0, 60) {}

void LogoKTL::tellEnd(bool byUser) { notify(LogoKTLNotifyParam{byUser}); }
