// What the two maker logos share: a window scene that shows one layout
// animation and ends, once, when that animation ends or when a key or mouse
// button is released late enough; the derived logo tells its observers how
// it ended. Presses, wheel notches and moves do nothing.
#pragma once

#include "commonlib/layout/AbstractSubject.h"
#include "commonlib/framework/IFrameEventListener.h"
#include "game/app/IGeneralScene.h"

#include <string>

class MakerLogoScene : public IGeneralScene,
                       public QZCommonLib::IObserver,
                       public QZCommonLib::NullFrameEventListener {
public:
    // The layout (below "Resource\MenuData\") and the name of its logo
    // animation and part; the first animation starts at startFrame, and a
    // release ends the logo only while the first animation's current frame is
    // greater than releaseAfterFrame.
    MakerLogoScene(std::string layout, std::string logoName, int startFrame, int releaseAfterFrame);

    // Unlike the base: nothing (the logo is never covered and uncovered).
    void resume() override {}
    // Loads the layout, starts the first animation at the start frame,
    // watches the logo animation and makes the logo part take no press. A
    // layout that is missing or lacks the logo animation cannot end by
    // itself: the logo then ends at its first update as if it had played.
    void createLayout() override;
    // The first update of a logo that cannot play ends it.
    void update(float dt) override;

    // The logo animation ended: onLogoAnimationEnd.
    void update(QZCommonLib::AbstractSubject* subject, const QZCommonLib::INotifyParameter& parameter) override;
    void keyReleased(const QZCommonLib::QZKeyEvent* event) override;
    void mouseReleased(const QZCommonLib::QZMouseEvent* event) override;

    void onLogoAnimationEnd();
    void onReleased();

protected:
    // Tells the observers of the derived logo's record.
    virtual void tellEnd(bool byUser) = 0;

private:
    void end(bool byUser);

    std::string layout_;
    std::string logoName_;
    int startFrame_;
    int releaseAfterFrame_;
    bool playable_ = false;
    bool ended_ = false;
};
