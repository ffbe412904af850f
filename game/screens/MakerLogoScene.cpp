/*
 * Plays a logo layout and leads each way it can end, by the animation's notice, by a release or
 * for lack of the animation, into end. createLayout has to run before the first update, because
 * playable_ starts false and that update would end the logo at once.
 */
#include "game/screens/MakerLogoScene.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapRender.h"
#include "game/screens/WindowLayout.h"

#include <algorithm>

using namespace QZCommonLib;

MakerLogoScene::MakerLogoScene(std::string layout, std::string logoName, int startFrame, int releaseAfterFrame)
    : layout_(std::move(layout)), logoName_(std::move(logoName)), startFrame_(startFrame),
      releaseAfterFrame_(releaseAfterFrame) {}

void MakerLogoScene::createLayout() {
    if (!loadWindowLayout(*this, layout_)) return;
    CMapRender* render = getMapRender();
    const auto& animations = getMapBuffer()->animations();
    playable_ = std::any_of(animations.begin(), animations.end(),
                            [&](const auto& animation) { return animation->getName() == logoName_; });
    // Starts the first animation, whose frame onReleased reads, while the watch below goes by the
    // logo's name.
    render->playAnimation(0, startFrame_);
    render->attachAnimationObserver(logoName_, this);
    if (CGuiParts* logo = render->findPartByName(logoName_)) logo->inputEnabled = false;
}

void MakerLogoScene::update(float dt) {
    if (!playable_) end(false);
    IGeneralScene::update(dt);
}

void MakerLogoScene::update(AbstractSubject*, const INotifyParameter&) { onLogoAnimationEnd(); }

void MakerLogoScene::keyReleased(const QZKeyEvent*) { onReleased(); }

void MakerLogoScene::mouseReleased(const QZMouseEvent*) { onReleased(); }

void MakerLogoScene::onLogoAnimationEnd() { end(false); }

void MakerLogoScene::onReleased() {
    const CMapBuffer* buffer = getMapBuffer();
    // Without an animation there is no frame to compare; update ends such a logo instead.
    if (buffer == nullptr || buffer->animations().empty()) return;
    // The limit itself does not count: with 60, a release at frame 60 is ignored and one at 61
    // ends the logo.
    if (buffer->animations().front()->getCurrentFrame() > releaseAfterFrame_) end(true);
}

// A logo reports once: the layer deletes it only at its next update, which may
// still end its animation.
void MakerLogoScene::end(bool byUser) {
    if (ended_) return;
    // Set before the observers are told, so that a call coming back here during the notice cannot
    // report twice.
    ended_ = true;
    tellEnd(byUser);
    setFinished(true);
}
