/*
 * Checks where a MessageBoxA call ends up. On the main thread the box is shown at once; on another
 * thread it is queued and answered with IDOK, and the main thread shows it in
 * showQueuedMessageBoxes or before its next box of its own. Most tests hold a Recorder, which
 * collects shown boxes in order and in UTF-8. Without one, and without a display, the text goes to
 * stderr.
 */
#include <SDL.h>
#include <cp932.h>
#include <gtest/gtest.h>
#include <messagebox.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <thread>

using platform::RecordedMessageBox;

namespace {

// Records the boxes of one test and leaves no queued box behind it.
class Recorder {
public:
    Recorder() { platform::installMessageBoxRecorder(); }
    // The queue is emptied while the recorder is still installed, so leftovers reach neither
    // stderr nor the next test. This works only on the main thread, as other threads show nothing.
    ~Recorder() {
        platform::showQueuedMessageBoxes();
        platform::uninstallMessageBoxRecorder();
    }
};

// Given to MessageBoxA in cp932 while the expectations are in UTF-8, so the tests cover the
// conversion too.
const std::string kCaption = platform::utf8ToCp932("読込エラー");
const std::string kText = platform::utf8ToCp932("ファイルが存在しません");

}  // namespace

TEST(ThreadedMessageBox, OtherThreadGetsOkAtOnceAndTheMainThreadShowsItAtItsNextFrame) {
    Recorder recorder;
    std::promise<int> answered;
    std::future<int> answer = answered.get_future();
    std::thread asker([&] {
        MessageBoxA(nullptr, "first", "A", MB_OK);
        platform::showQueuedMessageBoxes();  // not the main thread: shows nothing
        answered.set_value(MessageBoxA(nullptr, kText.c_str(), kCaption.c_str(), MB_OK));
    });
    // The main thread shows nothing while it waits: the asker must not need it.
    const bool answeredAtOnce = answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    platform::showQueuedMessageBoxes();  // frees an asker that waits, so the test ends either way
    asker.join();
    // Checked only after the join: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    ASSERT_TRUE(answeredAtOnce);
    EXPECT_EQ(answer.get(), IDOK);

    const std::vector<RecordedMessageBox> expected = {{"A", "first", MB_OK}, {"読込エラー", "ファイルが存在しません", MB_OK}};
    EXPECT_EQ(platform::recordedMessageBoxes(), expected);
}

TEST(ThreadedMessageBox, QueuedBoxesComeBeforeTheMainThreadsOwnBox) {
    Recorder recorder;
    // The null caption comes out as "Error". The join makes sure that the box is queued before the
    // main thread goes on.
    std::thread([] { MessageBoxA(nullptr, "from worker", nullptr, MB_OK); }).join();
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    EXPECT_EQ(MessageBoxA(nullptr, "from main", "Main", MB_OK), IDOK);
    const std::vector<RecordedMessageBox> expected = {{"Error", "from worker", MB_OK}, {"Main", "from main", MB_OK}};
    EXPECT_EQ(platform::recordedMessageBoxes(), expected);
}

TEST(ThreadedMessageBox, SetMainThreadMovesTheMainThread) {
    Recorder recorder;
    // The worker claims the role and ends, so the test's own thread now counts as another thread
    // and its box is queued.
    std::thread([] {
        platform::setMainThread();
        EXPECT_TRUE(platform::isMainThread());
    }).join();
    EXPECT_FALSE(platform::isMainThread());
    MessageBoxA(nullptr, "queued", "X", MB_OK);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    // Takes the role back, which the next call needs to show the box and the Recorder's destructor
    // needs to empty the queue.
    platform::setMainThread();
    platform::showQueuedMessageBoxes();
    EXPECT_EQ(platform::recordedMessageBoxes(), (std::vector<RecordedMessageBox>{{"X", "queued", MB_OK}}));
}

TEST(MessageBox, WithoutADisplayTheBoxGoesToStderrInUtf8) {
    // Runs once with SDL's video down and once with it up, since a running video driver alone does
    // not mean there is a display.
    for (const bool sdlVideo : {false, true}) {
        // The tests run with SDL's offscreen driver: video without a display.
        if (sdlVideo) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, kText.c_str(), kCaption.c_str(), MB_OK), IDOK);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "読込エラー: ファイルが存在しません\n");
        if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

TEST(MessageBox, BoxesStillQueuedAtExitGoToStderr) {
    // EXPECT_EXIT runs the block in a child process, so std::exit does not end the test run, and
    // matches the pattern against the child's stderr. Nothing there shows the queue, so the text
    // must be written during exit.
    EXPECT_EXIT(
        {
            std::thread([] { MessageBoxA(nullptr, "never shown", "Late", MB_OK); }).join();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "Late: never shown");
}
