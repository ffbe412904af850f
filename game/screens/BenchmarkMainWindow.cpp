/*
 * Runs the window that stands between benchmark runs: it finds its text areas in a loaded layout
 * and turns button names into actions. Starting a run creates the session and hands it to the 3D
 * battle screen. When the window is resumed, the score and grade that the run left behind become
 * the three result texts, and the session is deleted. The text areas and the text table come from
 * createLayout, so a result has no place to show before that has run.
 */
#include "game/screens/BenchmarkMainWindow.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/layout/CTextAreaLabel.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/battle/BenchmarkSettings.h"
#include "game/battle/GameSession.h"
#include "game/screens/CVariousConfirmWindow.h"
#include "game/screens/OptionWindow.h"
#include "game/screens/SinglePlayScene3D.h"
#include "game/screens/WebPage.h"
#include "game/screens/WindowFlow.h"
#include "game/screens/WindowLayout.h"

#include <cp932.h>
#include <windows.h>

#include <exception>

namespace {

constexpr const char* kLayout = "BenchmarkMain\\benchmark.map";
constexpr const char* kTitleMusic = "data\\sound\\BGM_Title.wma";

// Null when there is no framework, so the caller tests the result before using it.
QZCommonLib::BackgroundMusic* music() {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    return framework != nullptr ? framework->getBGMPlayer() : nullptr;
}

}  // namespace

BenchmarkMainWindow::BenchmarkMainWindow() : sceneCache_(std::make_unique<QZCommonLib::OndemandSceneCache>()) {
    playTitleMusic();
}

BenchmarkMainWindow::~BenchmarkMainWindow() = default;

void BenchmarkMainWindow::playTitleMusic() {
    if (QZCommonLib::BackgroundMusic* player = music()) {
        player->stop();
        player->play(kTitleMusic, true);
    }
}

void BenchmarkMainWindow::createLayout() {
    loadWindowLayout(*this, kLayout);
    setBackgroundPicture("Resource\\Scene\\CutPicture\\BP008.jpg");
    // The two arrays run in parallel: index 0 pairs score_ with "t@00", index 1 rating_ with
    // "t@01", index 2 explanation_ with "t@02".
    QZCommonLib::CTextAreaLabel** texts[] = {&score_, &rating_, &explanation_};
    const char* groups[] = {"t@00", "t@01", "t@02"};
    for (int i = 0; i < 3; ++i) {
        *texts[i] = resultText(groups[i]);
        // A missing area leaves its member null, which showResult and shownTexts test before each
        // use.
        if (*texts[i] == nullptr) continue;
        (*texts[i])->colour = {1.0f, 1.0f, 1.0f, 1.0f};
        (*texts[i])->setText("");
    }
    if (QZCommonLib::CMapRender* render = getMapRender()) {
        render->attachAnimationObserver("c@01", this);
        render->attachAnimationObserver("c@02", this);
    }
    loadTextTable(texts_, "Resource\\MenuData\\BenchmarkMain\\benchmark.csv", benchmarkTextKeywords);
}

QZCommonLib::CTextAreaLabel* BenchmarkMainWindow::resultText(const char* group) {
    QZCommonLib::CMapRender* render = getMapRender();
    if (render == nullptr) return nullptr;  // the loader has said so
    QZCommonLib::CTextAreaLabel* text = groupTextArea(*render, group);
    // The window still works without it; the result has no place to show.
    if (text == nullptr)
        MessageBoxA(nullptr, (std::string("No text area \"") + group + "\" for the result.").c_str(), kLayout, MB_OK);
    return text;
}

BenchmarkResultTexts BenchmarkMainWindow::shownTexts() const {
    BenchmarkResultTexts shown;
    if (score_ != nullptr) shown.score = score_->getText();
    if (rating_ != nullptr) shown.rating = rating_->getText();
    if (explanation_ != nullptr) shown.explanation = explanation_->getText();
    return shown;
}

void BenchmarkMainWindow::showResult() {
    const BenchmarkResultTexts shown = benchmarkResultTexts(benchmarkScore, benchmarkGrade, texts_);
    if (score_ != nullptr) score_->setText(shown.score);
    if (rating_ != nullptr) rating_->setText(shown.rating);
    if (explanation_ != nullptr) explanation_->setText(shown.explanation);
    playTitleMusic();
    // The qualified name matters: a plain resume() would dispatch to this class's override, which
    // calls showResult again without end.
    IGeneralScene::resume();
    // Only the session goes; sceneCache_ stays for the next run. With no session held, this does
    // nothing.
    session_.reset();
}

void BenchmarkMainWindow::onButton(const std::string& name) {
    if (name == "b@start") {
        startBattle();
    } else if (name == "b@officalweb") {
        if (Preference* preference = Application::getPreference()) openWebPage(preference->getWebPage());
    } else if (name == "b@option") {
        openWindow(Window::option, new OptionWindow());
    } else if (name == "b@quit") {
        openQuitConfirmation();
    }
}

void BenchmarkMainWindow::startBattle() {
    Preference* preference = Application::getPreference();
    // Mode 0 is turned away before a session exists; without a preference object the 3D battle
    // starts.
    if (preference != nullptr && preference->getBattleMode() == 0) {
        MessageBoxA(nullptr, "The 2D battle screen (BattleMode 0) is not built yet.", "BattleMode", MB_OK);
        return;
    }
    try {
        session_ = std::make_unique<GameSession>(sceneCache_.get());
        // The settings must be loaded before setUp receives them. An exception from either step
        // lands in the handler below, so the battle screen opens only on a session that was set
        // up.
        loadBenchmarkSettings();
        session_->setUp(benchmarkSettings(), 1);
    } catch (const std::exception& error) {
        // A half-built session is no run: nothing of it stays.
        session_.reset();
        MessageBoxA(nullptr, error.what(), "Error", MB_OK);
        return;
    }
    // The screen works on the session owned here, so session_ must keep it until that screen is
    // gone.
    SinglePlayScene3D::open(*session_);
}

void BenchmarkMainWindow::keyReleased(const QZCommonLib::QZKeyEvent* event) {
    if (event->virtualKey == VK_ESCAPE) openQuitConfirmation();
}

// Quit's click flash still runs on beneath a confirmation opened by Escape
// meanwhile: its end must not open a second one.
void BenchmarkMainWindow::openQuitConfirmation() {
    if (askingToQuit_) return;
    askingToQuit_ = true;
    auto* confirmation = new CVariousConfirmWindow(0);
    // Attached before the window opens, because the answer must reach onExitConfirmed, the only
    // place that clears askingToQuit_.
    confirmation->QZCommonLib::ITemplateSubject<OkCancelVariousConfirmNotifyParam>::attach(this);
    openWindow(Window::confirmation, confirmation);
}

void BenchmarkMainWindow::onExitConfirmed(const OkCancelVariousConfirmNotifyParam& record) {
    // Cleared on either answer, so that after a refusal the quit button or Escape can ask again.
    askingToQuit_ = false;
    if (!record.value) return;  // the confirmation closes and this window is resumed
    // The close request is posted, not sent: it waits in the message queue instead of closing the
    // window inside the confirmation's callback.
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        PostMessageA(framework->getWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
}
