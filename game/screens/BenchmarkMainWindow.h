// The benchmark main window, seen before and between runs: the title music,
// the score of the last run with its rating and explanation, and the buttons
// that start a run, open the product's web page, open the option window and
// quit (Escape quits too). Every quit asks for confirmation first, one
// confirmation at a time.
#pragma once

#include "commonlib/base/ITemplateSubject.h"
#include "game/screens/ButtonWindow.h"
#include "game/screens/BenchmarkResultTexts.h"
#include "game/screens/WindowNotifyParams.h"

#include <memory>

namespace QZCommonLib {
class CTextAreaLabel;
class OndemandSceneCache;
}
class GameSession;

class BenchmarkMainWindow : public ButtonWindow,
                            public QZCommonLib::ITemplateObserver<OkCancelVariousConfirmNotifyParam> {
public:
    // Starts the title music.
    BenchmarkMainWindow();
    ~BenchmarkMainWindow() override;

    // Every resume shows the result of the last run, starts the title music
    // again from its beginning and deletes the session of the run that
    // ended (its battle screen, and with it the logic thread, is gone).
    void resume() override { showResult(); }
    void showResult();
    // "BenchmarkMain\benchmark.map" with its background picture, the three
    // result texts and "benchmark.csv".
    void createLayout() override;

    // The end of a button's click animation: the button acts.
    void onButton(const std::string& name) override;

    // Escape asks to quit.
    void keyReleased(const QZCommonLib::QZKeyEvent* event) override;

    // The quit confirmation's answer: yes closes the application's window.
    void notify(const OkCancelVariousConfirmNotifyParam& record) override { onExitConfirmed(record); }
    void onExitConfirmed(const OkCancelVariousConfirmNotifyParam& record);

    // The score, rating and explanation shown now (empty without their text
    // areas).
    BenchmarkResultTexts shownTexts() const;
    // The session of the run started last, until the window is resumed.
    GameSession* getSession() const { return session_.get(); }

private:
    // The first part of the layout group, when it is a text area.
    QZCommonLib::CTextAreaLabel* resultText(const char* group);
    void openQuitConfirmation();
    void playTitleMusic();
    // "b@start": a session set up with the benchmark data set, on the 3D
    // battle screen. A data set that cannot be read or set up is shown in a
    // box naming the file and the error; the window stays, without a session.
    void startBattle();

    QZCommonLib::CTextAreaLabel* score_ = nullptr;
    QZCommonLib::CTextAreaLabel* rating_ = nullptr;
    QZCommonLib::CTextAreaLabel* explanation_ = nullptr;
    TextTable texts_;
    bool askingToQuit_ = false;  // from opening the quit confirmation to its answer
    // The unit models of every run, kept across runs; declared before the
    // session, which uses it and so goes first.
    std::unique_ptr<QZCommonLib::OndemandSceneCache> sceneCache_;
    std::unique_ptr<GameSession> session_;
};
