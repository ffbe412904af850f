/*
 * Checks that ShellExecuteA hands addresses and files to xdg-open and reports failures with
 * Windows codes. The fixture puts a script of that name on PATH; a test calls open, then logged
 * waits for the script's file and returns what the script received. PATH belongs to the whole
 * process, so the destructor puts the old value back.
 */
#include "tests/support/TempDir.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A working directory whose PATH holds only a stand-in xdg-open that writes
// its argument count and arguments to a file, one per line in brackets.
class FakeShell : public testing::Test {
protected:
    FakeShell() {
        const std::filesystem::path bin = dir_.path() / "bin";
        std::filesystem::create_directory(bin);
        log_ = dir_.path() / "xdg-open.log";
        // The script sets its own PATH because the inherited one holds only bin, where mv is not
        // found. It writes to a ".part" file and renames it at the end, so logged, which waits for
        // the final name, cannot read a half-written log.
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                                        << "printf '%s\\n' \"$#\" > '" << log_.string() << ".part'\n"
                                        << "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << log_.string()
                                        << ".part'; done\n"
                                        << "mv '" << log_.string() << ".part' '" << log_.string() << "'\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        oldPath_ = path ? path : "";
        setenv("PATH", bin.c_str(), 1);
    }
    ~FakeShell() override { setenv("PATH", oldPath_.c_str(), 1); }

    // What the stand-in was given, once it has run (empty after 20 s).
    std::string logged() const {
        // The script is a process of its own and may still be running when open returns, hence the
        // polling.
        for (int i = 0; i < 2000 && !std::filesystem::exists(log_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static intptr_t open(const std::string& file, const char* verb = "open") {
        // The returned HINSTANCE is really a number: above 32 means success, anything lower is an
        // error code.
        return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    }

    TempDir dir_;
    std::filesystem::path log_;
    std::string oldPath_;
};

}  // namespace

TEST_F(FakeShell, PassesAnAddressAsOneArgumentUntouchedByAnyShell) {
    // Holds blanks, command substitutions, separators, a pipe, a redirection, quotes and a
    // wildcard. A shell parsing it would split the argument or create one of the files checked for
    // below.
    const std::string address = "https://example.invalid/a b?x=1&y=$(touch pwned);`touch pwned2`|cat>out 'q\" *";
    EXPECT_GT(open(address), 32);
    EXPECT_EQ(logged(), "1\n[" + address + "]\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST_F(FakeShell, OpensAFileOfTheProgramDirectoryByItsDiskPath) {
    dir_.write("Docs/-Read Me.html", "x");
    // A null verb works like "open". The argument is expected to start with "./", so it cannot
    // begin with a dash and be taken for an option.
    EXPECT_GT(open("docs\\-READ ME.html", nullptr), 32);
    EXPECT_EQ(logged(), "1\n[./Docs/-Read Me.html]\n");
}

TEST_F(FakeShell, FailsWithTheWindowsCodes) {
    dir_.write("doc.txt", "x");
    EXPECT_EQ(open("missing.html"), SE_ERR_FNF);
    // An empty name counts as not found, unlike the names below that lead outside and are denied.
    EXPECT_EQ(open(""), SE_ERR_FNF);
    EXPECT_EQ(open("..\\doc.txt"), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(open("C:\\doc.txt"), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(open("doc.txt", "print"), SE_ERR_NOASSOC);
    EXPECT_FALSE(std::filesystem::exists(log_));

    // No such folder was made, so xdg-open cannot be found and even a well-formed address fails.
    setenv("PATH", (dir_.path() / "empty").c_str(), 1);
    EXPECT_EQ(open("https://example.invalid/"), SE_ERR_FNF);
}
