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

namespace QZCommonLib {
class CTextAreaLabel;
}

class BenchmarkMainWindow : public ButtonWindow,
                            public QZCommonLib::ITemplateObserver<OkCancelVariousConfirmNotifyParam> {
public:
    // Starts the title music.
    BenchmarkMainWindow();
    ~BenchmarkMainWindow() override;

    // Every resume shows the result of the last run and starts the title
    // music again from its beginning.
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

private:
    // The first part of the layout group, when it is a text area.
    QZCommonLib::CTextAreaLabel* resultText(const char* group);
    void openQuitConfirmation();
    void playTitleMusic();

    QZCommonLib::CTextAreaLabel* score_ = nullptr;
    QZCommonLib::CTextAreaLabel* rating_ = nullptr;
    QZCommonLib::CTextAreaLabel* explanation_ = nullptr;
    TextTable texts_;
    bool askingToQuit_ = false;  // from opening the quit confirmation to its answer
};
