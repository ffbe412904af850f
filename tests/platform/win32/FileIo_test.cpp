/*
 * Checks the current directory and read-only file handles against files in a TempDir. Names are
 * looked up without regard to case and with either separator, text comes back in cp932, and
 * failures are told through GetLastError.
 */
#include "tests/support/TempDir.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>

TEST(CurrentDirectory, ReportsTheSizeNeededWhenTheBufferIsShort) {
    TempDir dir;
    const std::string expected = dir.path().string();
    char shortBuffer[4] = "xyz";
    // Too short a buffer gives the size needed with the terminator, while success gives the length
    // without it. A caller can therefore tell them apart by comparing the result with the buffer's
    // size.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof shortBuffer, shortBuffer), expected.size() + 1);
    EXPECT_STREQ(shortBuffer, "xyz");
    std::string buffer(expected.size() + 1, '\0');
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data()), expected.size());
    EXPECT_EQ(buffer.c_str(), expected);
}

TEST(CurrentDirectory, IsGivenInCp932) {
    TempDir dir;
    std::filesystem::create_directory("ソフト");
    // The folder name's first character has 0x5C as its second cp932 byte, so handling the
    // converted path byte by byte as separators would spoil it.
    std::filesystem::current_path("ソフト");
    char buffer[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, buffer), 0u);
    EXPECT_EQ(std::string(buffer), platform::utf8ToCp932((dir.path() / "ソフト").string()));
    // Goes back so that `dir` is destroyed from the same working directory it set up.
    std::filesystem::current_path(dir.path());
}

namespace {
// Failure is INVALID_HANDLE_VALUE, not null. The caller closes a handle that was opened.
HANDLE openForReading(const char* name) {
    return CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

TEST(CreateFile, GivesTheLastWriteTimeOfAnOpenFile) {
    TempDir dir;
    dir.write("Data/Save.dat", "x");
    // 2001-09-09 01:46:40 UTC = 1e9 s after 1970.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 500}};
    // times[0] is the access time and times[1] the write time. The extra 500 ns tell the two
    // apart.
    ASSERT_EQ(utimensat(AT_FDCWD, "Data/Save.dat", times, 0), 0);

    HANDLE file = openForReading("data\\SAVE.dat");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{}, accessed{}, created{};
    ASSERT_TRUE(GetFileTime(file, &created, &accessed, &written));
    // FILETIME counts steps of 100 ns from 1601, which is 11644473600 s before 1970. The sum is
    // 12644473600 s, or 126444736000000000 steps, and the 500 ns add 5.
    const unsigned long long ticks = (1000000000ull + 11644473600ull) * 10000000ull + 5;
    EXPECT_EQ(written.dwLowDateTime, static_cast<DWORD>(ticks));
    EXPECT_EQ(written.dwHighDateTime, static_cast<DWORD>(ticks >> 32));
    EXPECT_EQ(accessed.dwLowDateTime, static_cast<DWORD>(ticks - 5));
    EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(GetFileTime(INVALID_HANDLE_VALUE, nullptr, nullptr, &written));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A handle of another kind is refused too.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(GetFileTime(event, nullptr, nullptr, &written));
    CloseHandle(event);
}

TEST(CreateFile, FailsWithTheWindowsErrors) {
    TempDir dir;
    dir.write("Folder/file.txt", "x");
    // A missing name differs from a path that runs through a file as if it were a folder. Folders
    // themselves, and whatever lies outside the working directory, are denied.
    const struct {
        const char* name;
        DWORD error;
    } cases[] = {
        {"missing.txt", ERROR_FILE_NOT_FOUND},    {"Folder", ERROR_ACCESS_DENIED},
        {"folder\\file.txt\\x", ERROR_PATH_NOT_FOUND}, {"..\\x", ERROR_ACCESS_DENIED},
        {"/etc/passwd", ERROR_ACCESS_DENIED},     {"C:\\Windows\\win.ini", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(openForReading(c.name), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // Only reading an existing file is provided.
    EXPECT_EQ(CreateFileA("Folder/file.txt", GENERIC_READ, 0, nullptr, 2u, 0, nullptr), INVALID_HANDLE_VALUE);
    // The file exists, so the refusal comes from the kind of request and not from the name.
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}
