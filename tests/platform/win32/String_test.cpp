#include <cp932.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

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

TEST(CodePages, CharacterStartsStepOverDoubleByteCharactersAndKeepALoneLeadByte) {
    const struct {
        const char* text;
        std::vector<size_t> starts;
    } cases[] = {
        {"", {0}},
        {"ab", {0, 1, 2}},
        {"a\x8A\xBF" "b", {0, 1, 3, 4}},    // a double-byte character
        {"\x95\x5C\\", {0, 2, 3}},            // its trail byte may be '\'
        {"\xE0\x40\xFC\x40", {0, 2, 4}},      // the last lead range
        {"\xA0\xDF", {0, 1, 2}},              // half-width kana are single bytes
        {"a\x8A", {0, 1, 2}},                 // a lead byte that ends the text stands alone
        {"\x8A\xBF\x8A", {0, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::cp932CharacterStarts(c.text), c.starts) << c.text;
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
