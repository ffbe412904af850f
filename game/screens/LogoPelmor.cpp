/*
 * Sets up the second maker logo, whose limit of -1 lets a release end it even at frame 0.
 */
#include "game/screens/LogoPelmor.h"

LogoPelmor::LogoPelmor(int startFrame)
    : MakerLogoScene("MakerLogo\\PELMOR_Logo.map", "PELMOR_Logo", startFrame, -1), startFrame_(startFrame) {}

void LogoPelmor::tellEnd(bool byUser) { notify(LogoPelmorNotifyParam{byUser}); }
