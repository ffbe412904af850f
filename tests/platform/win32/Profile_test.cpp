/*
 * Checks reading one section of an ini file into a buffer of zero-terminated lines, closed by one
 * more zero. GetPrivateProfileSectionA is tested through files in a TempDir, while
 * platform::profileSection takes the ini text directly, which lets the truncation test do without
 * a disk.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The zero-terminated lines of a section buffer.
std::vector<std::string> linesOf(const char* buffer) {
    std::vector<std::string> lines;
    // Each step passes the line just copied and its zero. The walk stops at an empty line, so a
    // buffer that starts with a zero gives no lines.
    for (const char* p = buffer; *p; p += lines.back().size() + 1) lines.emplace_back(p);
    return lines;
}

}  // namespace

TEST(ProfileSection, ReadsTheLinesOfOneSection) {
    TempDir dir;
    // Two headers match "Tavrenok" once case and inner blanks are ignored. The section read is the
    // first one, so "Second=1" must not show up.
    dir.write("Option.ini",
              "; settings\r\n[Other]\r\nVSync=True\r\n\r\n[ tavrenok ]\r\n  VSync = False \r\n"
              "Is Full Screen=1\r\n; comment=x\r\nnoequals\r\na=b=c\r\n[Tavrenok]\r\nSecond=1\r\n");
    char buffer[256];
    const DWORD length = GetPrivateProfileSectionA("Tavrenok", buffer, sizeof buffer, "option.INI");
    const std::vector<std::string> lines = linesOf(buffer);
    EXPECT_EQ(lines, (std::vector<std::string>{"VSync=False", "Is Full Screen=1", "noequals", "a=b=c"}));
    // The length counts the zero after each line but not the closing one: 12 + 17 + 9 + 6 = 44, so
    // buffer[44] is the closing zero.
    EXPECT_EQ(length, 11u + 1 + 16 + 1 + 8 + 1 + 5 + 1);
    EXPECT_EQ(buffer[length], '\0');
}

TEST(ProfileSection, MissingFilesAndSectionsGiveNothing) {
    TempDir dir;
    dir.write("Option.ini", "[A]\nx=1\n");
    // Filled with "x" so that the zero found later must have been written by the call.
    char buffer[16] = {'x', 'x'};
    EXPECT_EQ(GetPrivateProfileSectionA("B", buffer, sizeof buffer, "Option.ini"), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetPrivateProfileSectionA("A", buffer, sizeof buffer, "none.ini"), 0u);
    // Names outside the program directory are not read.
    EXPECT_EQ(GetPrivateProfileSectionA("A", buffer, sizeof buffer, "..\\Option.ini"), 0u);
    // Nor is a folder of that name: its read fails, and the call gives nothing.
    std::filesystem::create_directory(dir.path() / "Folder.ini");
    EXPECT_EQ(GetPrivateProfileSectionA("A", buffer, sizeof buffer, "Folder.ini"), 0u);
}

TEST(ProfileSection, CutsAtTheBufferSizeAndEndsWithTwoZeros) {
    char buffer[10];
    // Two of the ten bytes are kept for the closing zeros, which leaves eight for text: "key1=val"
    // is cut in the middle of its value.
    EXPECT_EQ(platform::profileSection("[S]\nkey1=value1\nkey2=value2\n", "S", buffer, sizeof buffer), 8u);
    // The explicit length of 10 makes the comparison include both zeros.
    EXPECT_EQ(std::string(buffer, 10), std::string("key1=val\0\0", 10));
    char tiny[1] = {'x'};
    // One byte has no room for two zeros; it gets a single one and the length is 0.
    EXPECT_EQ(platform::profileSection("[S]\nk=v\n", "S", tiny, 1), 0u);
    EXPECT_EQ(tiny[0], '\0');
}
