/*
 * Checks the path and directory helpers against exact strings, lists and times. A test that needs
 * the disk declares a TempDir first, and its relative names then resolve there, because the
 * working directory is expected to be that folder. Input paths mix both slashes and vary in letter
 * case, and text outside ASCII is converted to CP932 first, where the second byte of a character
 * can equal a backslash. The table-driven tests print the path of the case that failed.
 */
#include "tests/support/TempDir.h"
#include "commonlib/base/FileUtil.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

using namespace QZCommonLib;

TEST(FileUtil, StripsEveryTrailingSeparator) {
    // In CP932 this character is the bytes 0x83 0x5C. A strip that looked at single bytes would
    // take the second one for a separator and cut the character in half, so the cases below want
    // it kept, both alone and in front of a real separator.
    const std::string so = platform::utf8ToCp932("ソ");  // trail byte 0x5C
    const struct {
        std::string path, stripped;
    } cases[] = {
        {"a\\b\\", "a\\b"},       {"a/b//\\/", "a/b"}, {"\\\\/", ""},      {"", ""},
        {"a\\b", "a\\b"},         {so, so},            {"a\\" + so + "\\", "a\\" + so},
        {so + so + "/", so + so},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withoutTrailingSeparators(c.path), c.stripped) << c.path;
        std::string inPlace = c.path;
        stripTrailingSeparators(inPlace);
        EXPECT_EQ(inPlace, c.stripped) << c.path;
    }
}

TEST(FileUtil, JoinsWithOneBackslashAndNoTrailingSeparator) {
    EXPECT_EQ(joinPath("dir", "name"), "dir\\name");
    // Only the end of the joined result is stripped. A separator that already ends the folder
    // stays and one more is added, which gives dir, two backslashes, name. With an empty name the
    // added backslash is itself at the end and goes.
    EXPECT_EQ(joinPath("dir\\", "name\\"), "dir\\\\name");
    EXPECT_EQ(joinPath("/abs/dir", "Option.ini"), "/abs/dir\\Option.ini");
    EXPECT_EQ(joinPath("dir", ""), "dir");
}

TEST(FileUtil, CurrentDirectoryIsTheWorkingDirectory) {
    TempDir dir;
    EXPECT_EQ(currentDirectory(), dir.path().string());
}

TEST(FileUtil, CurrentDirectoryLongerThanMaxPath) {
    TempDir dir;
    std::filesystem::path deep = dir.path();
    // Six levels of 60 letters and a separator add 366 bytes, so the path exceeds the 260 of
    // MAX_PATH whatever the temporary folder is called.
    for (int i = 0; i < 6; ++i) deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    EXPECT_EQ(currentDirectory(), deep.string());
    std::filesystem::current_path(dir.path());
}

TEST(FileUtil, ListsPackFilesInAnyLetterCase) {
    TempDir dir;
    // Each question mark takes exactly one character: 003 is one short, 00004 one too long, and
    // the .bak name goes on after the pattern ends.
    for (const char* name : {"Resource0000.pak", "resource0001.PAK", "RESOURCE0002.Pak", "Resource003.pak",
                             "Resource00004.pak", "Resource0005.pak.bak", "Other0006.pak"})
        dir.write(name, "x");
    std::filesystem::create_directory("Resource0007.pak");  // a folder matches too
    const std::string base = currentDirectory();

    std::vector<std::string> names = listDirectory(base, "Resource????.pak");
    // Directory order is not fixed, so the names are sorted. Byte order puts capitals first:
    // RESOURCE, Resource, resource.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {base + "\\RESOURCE0002.Pak", base + "\\Resource0000.pak",
                                               base + "\\Resource0007.pak", base + "\\resource0001.PAK"};
    EXPECT_EQ(names, expected);

    // A relative folder and a trailing separator give the same names, joined.
    dir.write("Sub/a.txt", "x");
    // The result carries the folder as the caller spelled it, sub and not Sub, with its own
    // separator kept before the joined one.
    EXPECT_EQ(listDirectory("sub\\", "*"), std::vector<std::string>{"sub\\\\a.txt"});
}

TEST(FileUtil, ListsNothingForMissingFoldersFilesAndForeignPlaces) {
    TempDir dir;
    dir.write("file.txt", "x");
    EXPECT_TRUE(listDirectory("missing", "*").empty());
    EXPECT_TRUE(listDirectory("file.txt", "*").empty());
    // This folder and the parent below do exist and hold entries, so the empty lists come from
    // their lying outside the working directory. Absolute paths as such are accepted, as the
    // listing of currentDirectory() above shows.
    EXPECT_TRUE(listDirectory("/etc", "*").empty());
    EXPECT_TRUE(listDirectory("..", "*").empty());
    EXPECT_TRUE(listDirectory(".", "nothing*").empty());
}

TEST(FileUtil, SplitsPathsIntoComponents) {
    using Parts = std::vector<std::string>;
    // A leading separator becomes a component of its own, a doubled one a different component, and
    // a drive letter is dropped: C:\dir keeps the root, C:file.map has none. Repeated separators
    // further in yield no empty component.
    const struct {
        std::string path;
        Parts parts;
    } cases[] = {
        {"\\a\\b\\c.txt", {"\\", "a", "b", "c.txt"}},
        {"a\\b.txt", {"a", "b.txt"}},
        {"\\\\server\\share\\x.map", {"\\\\", "server", "share", "x.map"}},
        {"C:\\dir\\file.map", {"\\", "dir", "file.map"}},
        {"C:file.map", {"file.map"}},
        {"/a/b/", {"\\", "a", "b"}},
        {"Resource\\\\MenuData//title.map", {"Resource", "MenuData", "title.map"}},
        {".map", {".map"}},
        {"\\", {"\\"}},
        {"", {}},
        {platform::utf8ToCp932("メニュー\\ソ.map"), {platform::utf8ToCp932("メニュー"), platform::utf8ToCp932("ソ.map")}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitPath(c.path), c.parts) << c.path;

    // Only the first 260 bytes are read.
    const std::string longName = "a\\" + std::string(200, 'b') + "\\" + std::string(100, 'c');
    // The a, the 200 b and two separators use 203 bytes, which leaves 57 of the 100 c.
    EXPECT_EQ(splitPath(longName), (Parts{"a", std::string(200, 'b'), std::string(MAX_PATH - 203, 'c')}));
}

TEST(FileUtil, GivesExtensionsAndFullPaths) {
    TempDir dir;
    EXPECT_EQ(pathExtension("Resource\\tex\\a.b.DDS"), ".DDS");
    EXPECT_EQ(pathExtension("Resource.d\\readme"), "");
    EXPECT_EQ(fullPath("."), currentDirectory());
    // Nothing here creates Resource or Data, so the dots are resolved by name alone.
    EXPECT_EQ(fullPath("Resource\\..\\Data\\"), currentDirectory() + "/Data");
    EXPECT_EQ(fullPath("C:\\x"), "");
}

TEST(FileUtil, TellsFileExistenceAndLastWriteTime) {
    TempDir dir;
    dir.write("Resource/Option.ini", "x");
    // The first entry is the access time, the second the modification time. They differ so that
    // returning the wrong one shows.
    const timespec times[2] = {{0, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "Resource/Option.ini", times, 0), 0);

    EXPECT_TRUE(fileExists("resource\\option.ini"));
    EXPECT_TRUE(fileExists("Resource"));
    EXPECT_FALSE(fileExists("Resource\\missing.ini"));
    EXPECT_FALSE(fileExists("..\\Resource\\Option.ini"));

    // The result counts 100-nanosecond steps from 1601, as a FILETIME does: 11644473600 seconds
    // lead up to 1970, and ten million steps make a second.
    EXPECT_EQ(lastWriteTime("RESOURCE\\Option.ini"), (1000000000ull + 11644473600ull) * 10000000ull);
    EXPECT_EQ(lastWriteTime("Resource\\missing.ini"), 0u);
    EXPECT_EQ(lastWriteTime("Resource"), 0u);
}
