// The program's first scene: it draws nothing itself, shows the two maker
// logos one after the other above itself, and then opens the benchmark main
// window as a new screen. It stays, unfinished, in the screen below until the
// program ends.
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "game/app/NullScene.h"
#include "game/screens/WindowNotifyParams.h"

class MakerLogoWindow : public NullScene,
                        public QZCommonLib::ITemplateObserver<LogoKTLNotifyParam>,
                        public QZCommonLib::ITemplateObserver<LogoPelmorNotifyParam> {
public:
    // Sets the framework's clear colour to black, the logos' background.
    MakerLogoWindow();

    void enter() override {}
    // The first draw opens the first logo; later ones do nothing.
    void draw() override;

    // The first logo ended: the second begins at its frame 60 when the user
    // ended the first, else at its frame 0.
    void onLogoKTLEnd(const LogoKTLNotifyParam& record);
    // The second logo ended: the main window opens.
    void onLogoPelmorEnd(const LogoPelmorNotifyParam& record);

    void notify(const LogoKTLNotifyParam& record) override { onLogoKTLEnd(record); }
    void notify(const LogoPelmorNotifyParam& record) override { onLogoPelmorEnd(record); }

private:
    bool started_ = false;
};
