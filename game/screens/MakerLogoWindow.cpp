/*
 * Chains the opening scenes: the first draw opens the first logo, its end record opens the second,
 * and that one's record opens the main window. This window attaches itself to each logo before
 * opening it, so that the record finds its observer.
 */
#include "game/screens/MakerLogoWindow.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/screens/BenchmarkMainWindow.h"
#include "game/screens/LogoKTL.h"
#include "game/screens/LogoPelmor.h"
#include "game/screens/WindowFlow.h"

MakerLogoWindow::MakerLogoWindow() {
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        framework->setClearColor(0);
}

void MakerLogoWindow::draw() {
    if (started_) return;
    // Without this, each further draw would open another logo.
    started_ = true;
    auto* logo = new LogoKTL();
    logo->attach(this);  // a logo tells its end at an update, never while it is opened
    openWindow(Window::logoKTL, logo);
}

void MakerLogoWindow::onLogoKTLEnd(const LogoKTLNotifyParam& record) {
    auto* logo = new LogoPelmor(record.value ? 60 : 0);
    logo->attach(this);
    openWindow(Window::logoPelmor, logo);
}

void MakerLogoWindow::onLogoPelmorEnd(const LogoPelmorNotifyParam&) {
    openWindow(Window::benchmarkMain, new BenchmarkMainWindow());
}
