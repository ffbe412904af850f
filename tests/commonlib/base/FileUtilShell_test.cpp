#include "tests/support/TempDir.h"
#include "commonlib/base/FileUtil.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace QZCommonLib;
using platform::RecordedMessageBox;

namespace {

// A working directory whose PATH is a folder of the test's choosing, with
// message boxes recorded.
class ShellOpen : public testing::Test {
protected:
    ShellOpen() {
        std::filesystem::create_directory(bin_);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", bin_.c_str(), 1);
        platform::installMessageBoxRecorder();
    }
    ~ShellOpen() override {
        platform::uninstallMessageBoxRecorder();
        setenv("PATH", oldPath_.c_str(), 1);
    }

    static RecordedMessageBox box(const std::string& text) { return {"ShellExecute", text, MB_OK}; }

    // A stand-in xdg-open that runs until the test lets it end ("go" in the
    // working directory), then writes "ended" and exits with the code.
    void installXdgOpenEndingWith(int code) const {
        std::filesystem::remove("go");
        std::filesystem::remove("ended");
        std::ofstream(bin_ / "xdg-open") << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                                         << "while [ ! -e go ]; do sleep 0.01; done\n"
                                         << ": > ended\nexit " << code << "\n";
        std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    }

    // The boxes shown by the main thread's frames until at least the count are
    // there or a second has passed since the stand-in ended.
    static std::vector<RecordedMessageBox> boxesAfterTheEnd(size_t count) {
        for (int i = 0; i < 2000 && !std::filesystem::exists("ended"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < 100 && platform::recordedMessageBoxes().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            platform::showQueuedMessageBoxes();
        }
        return platform::recordedMessageBoxes();
    }

    TempDir dir_;
    const std::filesystem::path bin_ = dir_.path() / "bin";
    std::string oldPath_;
};

}  // namespace

TEST_F(ShellOpen, MissingXdgOpenShowsTheFileNotFoundBox) {
    openWithShell("https://example.invalid/");
    EXPECT_EQ(platform::recordedMessageBoxes(), std::vector{box("指定されたファイルが見つかりませんでした。")});
}

TEST_F(ShellOpen, RefusedNamesAndUnknownVerbsShowTheirBoxes) {
    dir_.write("doc.txt", "x");
    openWithShell("..\\doc.txt");
    shellExecuteWithMessage(nullptr, "print", "doc.txt", nullptr, nullptr, SW_SHOWNORMAL);
    const std::vector<RecordedMessageBox> expected = {
        box("オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。"),
        box("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"
            "印刷可能ではないファイルを印刷しようとした場合も、このエラーが返ります。"),
    };
    EXPECT_EQ(platform::recordedMessageBoxes(), expected);
}

TEST_F(ShellOpen, SuccessShowsNothing) {
    std::ofstream(bin_ / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    openWithShell("https://example.invalid/");
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(ShellOpen, AFailureXdgOpenEndsWithLaterShowsItsBoxAtTheMainThreadsNextFrame) {
    const std::string noProgram =
        "指定されたファイル拡張子に関連付けられたアプリケーションがありません。"
        "印刷可能ではないファイルを印刷しようとした場合も、このエラーが返ります。";
    const struct {
        int exitCode;
        std::vector<RecordedMessageBox> boxes;
    } cases[] = {
        {0, {}},
        {3, {box(noProgram)}},  // no browser, or nothing opens that kind of file
        {4, {box(noProgram)}},  // the program found for it failed
        {2, {box("指定されたファイルが見つかりませんでした。")}},
    };
    for (const auto& c : cases) {
        platform::installMessageBoxRecorder();
        installXdgOpenEndingWith(c.exitCode);
        // Answers while xdg-open still runs: nothing waits for it.
        openWithShell("https://example.invalid/");
        platform::showQueuedMessageBoxes();
        EXPECT_TRUE(platform::recordedMessageBoxes().empty()) << "exit code " << c.exitCode;
        std::ofstream("go").close();
        EXPECT_EQ(boxesAfterTheEnd(c.boxes.size() + 1), c.boxes) << "exit code " << c.exitCode;
    }
}
