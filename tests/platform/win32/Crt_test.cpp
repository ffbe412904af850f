/*
 * Compares _splitpath, _fullpath and _access with fixed expectations. The splitting tests work on
 * strings alone, while the others stand in a TempDir, whose path is the working directory that
 * relative names resolve against. Paths go in with Windows or POSIX separators, and _fullpath
 * gives them back with forward slashes.
 */
#include "tests/support/TempDir.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

TEST(SplitPath, SplitsLikeTheWindowsRunTime) {
    const std::string so = platform::utf8ToCp932("ソ");  // 0x83 0x5C
    const struct {
        std::string path, drive, dir, fname, ext;
    } cases[] = {
        {"C:\\dir\\sub\\file.txt", "C:", "\\dir\\sub\\", "file", ".txt"},
        {"c:file", "c:", "", "file", ""},
        {"dir/sub\\file.tar.gz", "", "dir/sub\\", "file.tar", ".gz"},
        {"\\\\server\\share\\", "", "\\\\server\\share\\", "", ""},
        {"dir.d\\file", "", "dir.d\\", "file", ""},
        {".profile", "", "", "", ".profile"},
        {"..", "", "", ".", "."},
        {"file.", "", "", "file", "."},
        {"", "", "", "", ""},
        {"x:", "x:", "", "", ""},
        // The 0x5C trail byte of a double-byte character is no separator.
        {"a\\" + so + ".txt", "", "a\\", so, ".txt"},
        {so + "\\b", "", so + "\\", "b", ""},
    };
    for (const auto& c : cases) {
        // The "?" shows up any part that _splitpath leaves unwritten, which an expected empty
        // string would otherwise hide.
        char drive[_MAX_DRIVE] = "?", dir[_MAX_DIR] = "?", fname[_MAX_FNAME] = "?", ext[_MAX_EXT] = "?";
        _splitpath(c.path.c_str(), drive, dir, fname, ext);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(fname, c.fname) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST(SplitPath, TakesNullOutputsAndCutsLongParts) {
    char ext[_MAX_EXT];
    _splitpath("C:\\a\\b.c", nullptr, nullptr, nullptr, ext);
    EXPECT_STREQ(ext, ".c");

    // The folder part is 301 bytes, so only its first _MAX_DIR - 1 bytes and the terminator fit.
    // The cut must not disturb the name behind it.
    const std::string longDir = std::string(300, 'd') + "\\";
    char dir[_MAX_DIR], fname[_MAX_FNAME];
    _splitpath((longDir + "name").c_str(), nullptr, dir, fname, nullptr);
    EXPECT_EQ(std::string(dir), longDir.substr(0, _MAX_DIR - 1));
    EXPECT_STREQ(fname, "name");
}

TEST(FullPath, ResolvesAgainstTheWorkingDirectory) {
    TempDir dir;
    const std::string cwd = dir.path().string();
    // For "a\b\..\c\" the ".." takes back b and the trailing separator is dropped, which leaves
    // /a/c below the working directory. A ".." at the root stays at the root.
    const struct {
        const char* path;
        std::string full;
    } cases[] = {
        {".", cwd},
        {"", cwd},
        {"Resource\\.\\a.pak", cwd + "/Resource/a.pak"},
        {"a\\b\\..\\c\\", cwd + "/a/c"},
        {"\\etc\\x", "/etc/x"},
        {"/../../x", "/x"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        char buffer[MAX_PATH];
        ASSERT_EQ(_fullpath(buffer, c.path, sizeof buffer), buffer) << c.path;
        EXPECT_EQ(buffer, c.full) << c.path;
    }
    // With a null buffer the result is allocated, the size of 0 sets no limit, and the caller
    // frees it.
    char* allocated = _fullpath(nullptr, "x", 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(allocated, cwd + "/x");
    std::free(allocated);
}

TEST(FullPath, FailsForDrivesAndShortBuffers) {
    TempDir dir;
    char buffer[MAX_PATH];
    EXPECT_EQ(_fullpath(buffer, "C:\\x", sizeof buffer), nullptr);
    char tiny[4];
    // Cleared first, so that the ERANGE below can only come from this call.
    errno = 0;
    EXPECT_EQ(_fullpath(tiny, "x", sizeof tiny), nullptr);
    EXPECT_EQ(errno, ERANGE);
}

TEST(Access, TestsExistenceAndPermissionsThroughTheNameMapping) {
    TempDir dir;
    dir.write("Data/Option.ini", "x");
    dir.write("Data/ReadOnly.txt", "x");
    std::filesystem::permissions("Data/ReadOnly.txt", std::filesystem::perms::owner_read);

    // Neither the case nor the separator matches the file on disk, so this passes only if the name
    // is mapped.
    EXPECT_EQ(_access("data\\option.INI", 0), 0);
    EXPECT_EQ(_access("DATA", 0), 0);  // folders exist too
    // Mode 6 is read (4) and write (2) together; 0 asks for existence only.
    EXPECT_EQ(_access("Data/Option.ini", 6), 0);
    EXPECT_EQ(_access("Data/ReadOnly.txt", 4), 0);
    if (geteuid() != 0) {  // root may write anything
        EXPECT_EQ(_access("Data/ReadOnly.txt", 2), -1);
    }

    errno = 0;
    EXPECT_EQ(_access("Data/missing.ini", 0), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    // A path that climbs out of the working directory is refused with EACCES, not reported as
    // missing.
    EXPECT_EQ(_access("..\\Data\\Option.ini", 0), -1);
    EXPECT_EQ(errno, EACCES);
    errno = 0;
    // This one begins with the working directory's own path, so comparing prefixes without
    // resolving ".." would let it through.
    EXPECT_EQ(_access((dir.path().string() + "/../x").c_str(), 0), -1);
    EXPECT_EQ(errno, EACCES);
    errno = 0;
    // Mode 1 is not among the modes 0, 2, 4 and 6, so it fails as an invalid argument although the
    // file exists.
    EXPECT_EQ(_access("Data/Option.ini", 1), -1);
    EXPECT_EQ(errno, EINVAL);
}
