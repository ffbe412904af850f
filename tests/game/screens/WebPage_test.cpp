// Which addresses of the "WebPage" setting reach the desktop's handler, and
// the box for one that does not.
#include "game/app/Preference.h"
#include "game/screens/WebPage.h"

#include "tests/support/TempDir.h"

#include <messagebox.h>

#include <gtest/gtest.h>

// The scheme is compared without regard to case and as a whole, so "HTTPS:" passes and "httpx:"
// does not. Relative paths pass with either slash, while a path with a drive letter is refused, as
// is the empty address.
TEST(WebPage, OnlyWebAndFileAddressesAndProgramFilesAreOpened) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://example.invalid/bench", true},
        {"HTTPS://example.invalid/", true},
        {"file:///usr/share/doc/index.html", true},
        {"web\\benchmark.html", true},
        {"web/benchmark.html", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"mailto:someone@example.invalid", false},
        {"httpx://example.invalid", false},
        {"C:\\Windows\\notepad.exe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOpenableWebAddress(c.address), c.opened) << c.address;
}

TEST(WebPage, ARefusedAddressIsReportedAndNotOpened) {
    // Installed before the call, so that the box it raises is recorded.
    platform::installMessageBoxRecorder();
    openWebPage("javascript:alert(1)");
    // Copied into a local, so the list can still be read once the recorder is gone.
    const auto boxes = platform::recordedMessageBoxes();
    platform::uninstallMessageBoxRecorder();
    // Fatal, since boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ShellExecute");
    EXPECT_NE(boxes[0].text.find("javascript:alert(1)"), std::string::npos);
}

TEST(WebPage, TheDefaultIsThePageBesideTheProgram) {
    TempDir dir;
    // The test writes no settings into the new directory, so getWebPage answers with its default.
    Preference preference(dir.path().string());
    EXPECT_EQ(preference.getWebPage(), "web\\benchmark.html");
    EXPECT_TRUE(isOpenableWebAddress(preference.getWebPage()));
}
