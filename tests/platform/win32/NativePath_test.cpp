/*
 * Checks how Windows-style names are turned into names on a case-sensitive disk, and how file
 * patterns and folder listings treat such names. The tests that touch the disk make a TempDir
 * first and then use relative names, so they rely on that directory being the current one.
 * nativePath answers with a relative, slash-separated name as spelled on disk, or with nullopt for
 * a name it refuses.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nativepath.h>
#include <windows.h>
#include <cp932.h>

#include <algorithm>
#include <vector>

using platform::nativePath;

TEST(NativePath, ResolvesSeparatorsAndLetterCase) {
    TempDir dir;
    dir.write("Resource/Scripts/CardDB.csv", "x");
    EXPECT_EQ(nativePath("resource\\SCRIPTS\\carddb.CSV"), "Resource/Scripts/CardDB.csv");
    // A "." part and the empty part between two slashes drop out of the result.
    EXPECT_EQ(nativePath("Resource/./Scripts//CardDB.csv"), "Resource/Scripts/CardDB.csv");
    // A file not yet there keeps the unmatched part as written.
    EXPECT_EQ(nativePath("RESOURCE\\new\\save.bmp"), "Resource/new/save.bmp");
}

TEST(NativePath, RefusesNamesOutsideTheProgramDirectory) {
    TempDir dir;
    // "a/../b" would lead back inside, yet it is refused too: a ".." part is not resolved first.
    // "c:relative" shows that a drive letter is enough without a slash after it.
    const std::vector<std::string> refused = {
        "", "..", "../x", "a/../b", "a\\..\\..\\etc\\passwd", "/etc/passwd", "\\etc\\passwd",
        "C:\\Windows\\win.ini", "c:relative", "Z:/x",
    };
    for (const std::string& name : refused) EXPECT_EQ(nativePath(name), std::nullopt) << name;
}

TEST(NativePath, AcceptsAbsoluteNamesInsideTheProgramDirectory) {
    TempDir dir;
    dir.write("Resource0000.pak", "x");
    const std::string root = std::filesystem::current_path().string();
    // The directory itself comes back as ".", not as an empty string.
    EXPECT_EQ(nativePath(root), ".");
    EXPECT_EQ(nativePath(root + "\\resource0000.PAK"), "Resource0000.pak");
    // The root's text is a prefix of this name, but a sibling directory is not inside: the match
    // has to end at a separator.
    EXPECT_EQ(nativePath(root + "-other/x"), std::nullopt);
}

TEST(NativePath, KeepsDoubleByteTrailBytesThatLookLikeBackslashes) {
    TempDir dir;
    // "ソ" is 0x83 0x5C in cp932: its trail byte must not become a separator.
    const std::string so = platform::utf8ToCp932("ソ");
    ASSERT_EQ(so, "\x83\x5C");
    dir.write("ソ.txt", "x");
    // The argument is cp932 and the expected name UTF-8, so the spelling is converted as well as
    // matched.
    EXPECT_EQ(nativePath(so + ".txt"), "ソ.txt");
}

TEST(FilePattern, MatchesLikeFindFirstFile) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"Resource????.pak", "Resource0000.pak", true},
        {"Resource????.pak", "resource0012.PAK", true},
        {"Resource????.pak", "Resource000.pak", false},
        {"Resource????.pak", "Resource00000.pak", false},
        {"*", "anything", true},
        {"*.csv", "a.b.csv", true},
        {"*.csv", "a.csvx", false},
        {"CardDeck*", "CardDeckKVRA01.txt", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"?", "\x83\x5C", true},  // one double-byte character
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::matchFilePattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FindFirstFile, ListsMatchingEntriesOfAFolderInAnyCase) {
    TempDir dir;
    dir.write("res/Resource0001.pak", "1");
    dir.write("res/resource0000.PAK", "22");
    // Two characters stand where the pattern has four "?", so this entry must be missing from the
    // list.
    dir.write("res/Resource01.pak", "3");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("RES\\Resource????.pak", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    do {
        names.push_back(data.cFileName);
        EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    } while (FindNextFileA(find, &data));
    // FindNextFileA returns FALSE at the end and on failure alike; the error code tells them apart
    // and is read before another call can replace it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    // The order of directory entries is not fixed, so the names are sorted; "R" comes before "r"
    // in byte order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Resource0001.pak", "resource0000.PAK"}));

    EXPECT_EQ(FindFirstFileA("missing\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("..\\*", &data), INVALID_HANDLE_VALUE);
}
