#include <cp932.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

TEST(CodePages, WidensProgramTextAndBack) {
    const std::string name = platform::utf8ToCp932("data\\sound\\曲.wma");
    wchar_t wide[260];
    const int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide, 260);
    ASSERT_EQ(n, 17);  // the null included
    EXPECT_EQ(std::wstring(wide), L"data\\sound\\\u66F2.wma");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0), 17);
    char back[260];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 260, nullptr, nullptr), 18);
    EXPECT_EQ(std::string(back), name);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 260, nullptr, nullptr), 19);
    EXPECT_EQ(std::string(back), "data\\sound\\曲.wma");
}

TEST(CodePages, ReportsShortBuffersAndBadInput) {
    wchar_t wide[4];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "longer", -1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", 2, wide, 4), 2);  // no null without -1
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A broken UTF-8 sequence becomes '?' and never reads past the end.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE6\x9B", 2, wide, 4), 2);
    EXPECT_EQ(wide[0], L'?');
}
