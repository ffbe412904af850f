#include "tests/support/TempDir.h"
#include "commonlib/base/FileUtil.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <cstdlib>
#include <fstream>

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
