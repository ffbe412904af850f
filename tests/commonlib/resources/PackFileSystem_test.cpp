/*
 * Builds pack images in memory with PackWriter, writes them into a scratch folder, mounts them and
 * reads the entries back through iweakstream and iarcstream. The tests cover the round trip of
 * each pack kind, which packs of a set are accepted, how damage is reported, how names are
 * matched, and how the streams treat text mode, loose files, seeks and refused names. The mount
 * list belongs to one shared PackFileSystem, so a test that mounts several sets in a loop empties
 * it before each. The damage tests overwrite fields at fixed offsets and therefore depend on the
 * layout of an unscrambled version 0.3 pack.
 */
#include "tests/support/TempDir.h"

#include <commonlib/resources/ArcStream.h>
#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/resources/PackFormat.h>
#include <commonlib/resources/PackWriter.h>
#include <commonlib/resources/ZStream.h>

#include <cp932.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

using namespace QZCommonLib;
namespace pf = QZCommonLib::packformat;

namespace {

// Reads through the stream buffer directly, so white space is kept and an exception thrown by the
// buffer reaches the caller instead of being turned into a stream state. The tests of broken
// compressed entries depend on that.
std::string readAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same seed gives the same bytes on every run. Such bytes hardly compress, so a zlib entry
// made from them stays about as long as its input, which the cut-short test needs.
std::string bytesOf(size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(random());
    return out;
}

// Scratch folder as working directory; the mount list is emptied around each test.
class Pack : public ::testing::Test {
protected:
    void SetUp() override { PackFileSystem::instance().unmountAll(); }
    // Runs before dir is destroyed, so no pack of the folder is still mounted when the folder
    // object goes.
    void TearDown() override { PackFileSystem::instance().unmountAll(); }

    // The argument is a prefix, not a file name: it is completed by a four-digit number and
    // ".pak", as in Resource0000.pak.
    void mount() { PackFileSystem::instance().mount("Resource"); }
    void write(const std::string& file, const std::string& image) const { dir.write(file, image); }

    // Reads a whole entry or loose file, in binary unless the caller passes std::ios::in alone for
    // text mode. The check on opening is not fatal, so after a failure the caller's own comparison
    // is still made and reported.
    std::string weak(const std::string& name, std::ios::openmode mode = std::ios::in | std::ios::binary) {
        iweakstream in(name, mode);
        EXPECT_FALSE(in.fail()) << name;
        return readAll(in);
    }

    TempDir dir;
};

// The two letters that open a pack. The first is 'P' for plain tables or 'C' for scrambled ones;
// the second is 'K' for stored entries or 'Z' for zlib-compressed ones.
struct Kind {
    char tables;
    char entries;
};

class PackKinds : public Pack, public ::testing::WithParamInterface<Kind> {};

}  // namespace

// ---------------------------------------------------------------- round trip

TEST_P(PackKinds, WrittenEntriesReadBackByteForByte) {
    const Kind kind = GetParam();
    // The lengths probe the block edges: 70000 bytes fill four blocks of 16000 and part of a
    // fifth, 16000 bytes end exactly on an edge, and the empty entry has no block at all. The
    // Japanese name is converted because names are held as CP932 bytes.
    const std::map<std::string, std::string> entries = {
        {"Resource\\Scripts\\vt_spec.csv", "id,name\r\n1,Vantor\r\n"},
        {"Resource\\empty.txt", ""},
        {"Resource\\Model\\big.gdm", bytesOf(70000, 1)},  // several 16000-byte blocks
        {"Resource\\" + platform::utf8ToCp932("地図") + "\\map.bin", bytesOf(16000, 2)},
    };
    PackWriter writer(kind.tables, kind.entries, 0);
    for (const auto& [name, bytes] : entries) writer.add(name, bytes);
    write("Resource0000.pak", writer.image());
    mount();

    for (const auto& [name, bytes] : entries) {
        EXPECT_EQ(weak(name), bytes) << name;
        // The size is asked of a stream from which nothing has been read, so it has to come from
        // the pack's tables and not from counting.
        iweakstream sized(name, std::ios::binary);
        EXPECT_EQ(sized.size(), bytes.size()) << name;
        iarcstream packed(name, std::ios::binary);
        EXPECT_EQ(readAll(packed), bytes) << name;
    }
    // Letter case and separators do not matter.
    EXPECT_EQ(weak("resource/SCRIPTS/VT_SPEC.CSV"), entries.at("Resource\\Scripts\\vt_spec.csv"));
}

TEST_P(PackKinds, SeekingToTheEndMeasuresTheEntryAndRewindingReadsItWhole) {
    const Kind kind = GetParam();
    const std::string bytes = bytesOf(40000, 3);
    PackWriter writer(kind.tables, kind.entries, 0);
    // An entry in front of the measured one makes positions count: tellg must give 40000 from the
    // start of b.bin, not an offset within the pack file.
    writer.add("a.bin", "before");
    writer.add("b.bin", bytes);
    write("Resource0000.pak", writer.image());
    mount();

    iweakstream in("b.bin", std::ios::binary);
    in.seekg(0, std::ios::end);
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), 40000);
    in.seekg(0, std::ios::beg);
    EXPECT_EQ(readAll(in), bytes);
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and needs them to be
// unique; the two letters of a kind, such as "PK", meet both rules.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    return std::string(1, info.param.tables) + info.param.entries;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PackKinds,
                         ::testing::Values(Kind{'P', 'K'}, Kind{'P', 'Z'}, Kind{'C', 'K'}, Kind{'C', 'Z'}), kindName);

TEST_F(Pack, ScrambledPacksHideTheirNamesAndHeader) {
    PackWriter writer('C', 'K', 0);
    writer.add("Resource\\secret.txt", "payload");
    const std::string image = writer.image();
    // The length is passed explicitly because the expected text contains a zero byte. The two
    // bytes after the letters are the major and minor version, here 0 and 4.
    EXPECT_EQ(image.substr(0, 4), std::string("CK\x00\x04", 4));
    EXPECT_EQ(image.find("secret"), std::string::npos);
    // Bytes 4-23 are not the plain header: the count 1 would stand at 20.
    EXPECT_NE(pf::readLE32(reinterpret_cast<const uint8_t*>(image.data()) + 20), 1u);
}

// ---------------------------------------------------------------- mount rules

TEST_F(Pack, HigherNumberedPackWins) {
    // The last argument is the number stored in the pack and has to agree with the digits in its
    // file name. The two packs also differ in kind and in the case of their file names, and
    // neither keeps them from forming one set.
    PackWriter one('P', 'K', 1), two('C', 'Z', 2);
    one.add("x.txt", "from one");
    one.add("only1.txt", "1");
    two.add("X.TXT", "from two");
    write("Resource0001.pak", one.image());
    write("resource0002.PAK", two.image());
    mount();
    EXPECT_EQ(weak("x.txt"), "from two");
    EXPECT_EQ(weak("only1.txt"), "1");
}

TEST_F(Pack, APrefixWithAFolderMountsThePacksOfThatFolder) {
    // Both folders hold a Resource0000.pak with an x.txt, so a prefix whose folder part was
    // ignored would still open something, but with the wrong text.
    PackWriter inFolder('P', 'K', 0), here('P', 'K', 0);
    inFolder.add("x.txt", "from the folder");
    here.add("x.txt", "from the working directory");
    write("data/sub/Resource0000.pak", inFolder.image());
    write("Resource0000.pak", here.image());
    for (const char* prefix : {"data/sub/Resource", "DATA\\Sub\\resource", "./data/sub/Resource"}) {
        PackFileSystem::instance().unmountAll();
        PackFileSystem::instance().mount(prefix);
        EXPECT_EQ(weak("x.txt"), "from the folder") << prefix;
    }
}

TEST_F(Pack, PacksWhoseNameDoesNotCarryTheirNumberAreLeftOut) {
    PackWriter eight('P', 'K', 8), seven('P', 'K', 7);
    eight.add("eight.txt", "8");
    seven.add("seven.txt", "7");
    // This name has the right form but the pack inside says 8; the next has the right number but
    // three digits instead of four. Neither stops the mount; their entries are simply not found.
    write("Resource0007.pak", eight.image());
    write("Resource007.pak", seven.image());
    mount();
    EXPECT_TRUE(iweakstream("eight.txt", std::ios::binary).fail());
    EXPECT_TRUE(iweakstream("seven.txt", std::ios::binary).fail());
}

TEST_F(Pack, APackOfAnOlderFormatThanALowerNumberedOneIsLeftOut) {
    struct Case {
        int8_t minor1, minor2;
        bool secondKept;
    };
    // With 0.4 in pack 1 and 0.3 in pack 2, the second is dropped without an exception. The other
    // way round both stay, since the format may rise with the number.
    for (const Case c : {Case{4, 3, false}, Case{3, 4, true}}) {
        PackFileSystem::instance().unmountAll();
        PackWriter one('P', 'K', 1), two('P', 'K', 2);
        one.setVersion(0, c.minor1);
        two.setVersion(0, c.minor2);
        one.add("one.txt", "1");
        two.add("two.txt", "2");
        write("Resource0001.pak", one.image());
        write("Resource0002.pak", two.image());
        mount();
        EXPECT_FALSE(iweakstream("one.txt", std::ios::binary).fail());
        EXPECT_EQ(!iweakstream("two.txt", std::ios::binary).fail(), c.secondKept) << int(c.minor1) << int(c.minor2);
    }
}

TEST_F(Pack, UnknownFormatsStopTheMount) {
    struct Case {
        int8_t major, minor;
        int magicAt;  // -1: no magic byte changed
        char magic;
        const char* message;
    };
    // 0.5 and 1.0 are both newer than the 0.4 the writer produces by default. A wrong first letter
    // gives the same message as a newer version, while a wrong second letter has a message of its
    // own.
    const Case cases[] = {
        {0, 5, -1, 0, "パッケージフォーマットが新しくなっています"},
        {1, 0, -1, 0, "パッケージフォーマットが新しくなっています"},
        {0, 4, 0, 'Q', "パッケージフォーマットが新しくなっています"},
        {0, 4, 1, 'X', "知らないパッケージフォーマット"},
    };
    for (const Case& c : cases) {
        PackFileSystem::instance().unmountAll();
        PackWriter writer('P', 'K', 0);
        writer.setVersion(c.major, c.minor);
        writer.add("a.txt", "a");
        std::string image = writer.image();
        if (c.magicAt >= 0) image[static_cast<size_t>(c.magicAt)] = c.magic;
        write("Resource0000.pak", image);
        try {
            mount();
            ADD_FAILURE() << "mounted " << c.message;
        } catch (const std::runtime_error& e) {
            // The format's text, after the path of the pack.
            const std::string said = e.what();
            // The expected text is UTF-8 in this source but is thrown as CP932, so it is converted
            // before the comparison.
            const std::string expected = "Resource0000.pak: " + platform::utf8ToCp932(c.message);
            EXPECT_GE(said.size(), expected.size()) << said;
            // Compares only the end of the message, as a folder may stand before the file name.
            // std::min keeps the start position from wrapping below zero when the message is
            // shorter than expected; the substring is then the whole message.
            EXPECT_EQ(said.substr(said.size() - std::min(said.size(), expected.size())), expected) << said;
        }
    }
}

TEST_F(Pack, OlderAndNegativeVersionsAreRead) {
    PackWriter old('C', 'Z', 0), negative('P', 'K', 1);
    old.setVersion(0, 2);
    // The major number is signed. Read as unsigned, -1 would be 255, count as a newer format and
    // stop the mount.
    negative.setVersion(-1, 9);
    old.add("old.txt", "old");
    negative.add("neg.txt", "neg");
    write("Resource0000.pak", old.image());
    write("Resource0001.pak", negative.image());
    mount();
    EXPECT_EQ(weak("old.txt"), "old");
    EXPECT_EQ(weak("neg.txt"), "neg");
}

// ---------------------------------------------------------------- corrupt packs

namespace {

// A version 0.3 'P' pack (nothing scrambled) of two entries, so that tests can
// patch its fields: header, then name offsets at 24, data offsets at 32,
// sizes at 40, names at 48 ("a.txt\0b.txt\0"), data at 60.
std::string patchablePack(char entries) {
    // The number 3 matches the name Resource0003.pak under which the image is written. With 'K'
    // entries the data is 5 + 5 bytes from 60 on, so the file is 70 bytes long; the patches of
    // sizes and offsets are chosen against that end.
    PackWriter writer('P', entries, 3);
    writer.setVersion(0, 3);
    writer.add("a.txt", "alpha");
    writer.add("b.txt", "bravo");
    return writer.image();
}

// Overwrites four bytes in little-endian order without a bounds check, so at + 4 must not exceed
// the image's length.
void put32(std::string& image, size_t at, uint32_t value) {
    pf::writeLE32(reinterpret_cast<uint8_t*>(image.data()) + at, value);
}

}  // namespace

// A damaged pack stops the mount as an unknown format does: the program does
// not run on part of its resources.
TEST_F(Pack, CorruptPacksStopTheMountWithTheirPathAndAReason) {
    struct Case {
        const char* what;
        char entries;
        std::function<void(std::string&)> patch;
        const char* reason;
    };
    // Each patch breaks one rule of the layout. A count of 0x40000000 times 4 bytes is 2^32, which
    // would wrap to 0 in 32-bit arithmetic. Base 40 falls on the size table at 40-47. Name offset
    // 12 is one past the twelve name bytes, and byte 59 is the zero that ends "b.txt". Size 6 for
    // the second entry ends its data at 60 + 5 + 6 = 71, one past the file.
    const Case cases[] = {
        {"empty file", 'K', [](std::string& p) { p.clear(); }, "shorter than the 24-byte header"},
        {"header cut short", 'K', [](std::string& p) { p.resize(20); }, "shorter than the 24-byte header"},
        {"cut short inside the names", 'K', [](std::string& p) { p.resize(50); }, "past the end of the file"},
        {"count past the file", 'K', [](std::string& p) { put32(p, 20, 0x40000000u); }, "tables of"},
        {"base inside the tables", 'K', [](std::string& p) { put32(p, 4, 40); }, "begins inside its tables"},
        {"base past the file", 'K', [](std::string& p) { put32(p, 4, 0x7FFFFFF0u); }, "past the end of the file"},
        {"name offset past the names", 'K', [](std::string& p) { put32(p, 28, 12); }, "name of entry 1"},
        {"name without its zero", 'K', [](std::string& p) { p[59] = 'x'; }, "name of entry 1"},
        {"stored data past the file", 'K', [](std::string& p) { put32(p, 44, 6); }, "data of entry 1"},
        {"data offset past the file", 'Z', [](std::string& p) { put32(p, 36, 1000); }, "data of entry 1"},
    };
    for (const Case& c : cases) {
        PackFileSystem::instance().unmountAll();
        std::string bad = patchablePack(c.entries);
        c.patch(bad);
        write("Resource0003.pak", bad);
        // This pack is sound and has the lower number, yet its entry must not open afterwards: a
        // failed mount keeps nothing of the set.
        PackWriter good('P', 'K', 1);
        good.add("good.txt", "good");
        write("Resource0001.pak", good.image());

        try {
            mount();
            ADD_FAILURE() << c.what << ": mounted";
        } catch (const corrupt_pack_exception& e) {
            const std::string said = e.what();
            EXPECT_NE(said.find("Resource0003.pak: "), std::string::npos) << c.what << ": " << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << c.what << ": " << said;
        }
        EXPECT_TRUE(iweakstream("good.txt", std::ios::binary).fail()) << c.what << ": nothing of the set is mounted";
    }
}

TEST_F(Pack, APackWhoseDataEndsInsideTheExtraNameBytesStaysValid) {
    // The reader takes 4n bytes more than the names as its blob: with empty
    // entries the file ends at base, and those bytes read as zero.
    PackWriter writer('C', 'K', 0);
    // With three names the blob reaches 3 x 4 = 12 bytes past them, and empty entries leave no
    // data there to fill it. A check of the blob against the file's end must allow for this.
    for (const char* name : {"a", "b", "c"}) writer.add(name, "");
    write("Resource0000.pak", writer.image());
    mount();
    for (const char* name : {"a", "b", "c"}) {
        iweakstream in(name, std::ios::binary);
        EXPECT_FALSE(in.fail()) << name;
        EXPECT_EQ(in.size(), 0u);
        EXPECT_EQ(readAll(in), "");
    }
}

TEST_F(Pack, BrokenCompressedEntriesThrowZlibException) {
    // One entry puts its name offset at 24, data offset at 28 and size at 32, and the name "e"
    // with its zero at 36-37. The last case raises that size to 30001, one byte more than the
    // stream inflates to.
    const std::string text = bytesOf(30000, 4);
    struct Case {
        const char* what;
        std::function<void(std::string&)> patch;
    };
    // The one entry's zlib stream starts at 38, right behind the name "e".
    const Case cases[] = {
        {"file ends inside the stream", [](std::string& p) { p.resize(p.size() - 100); }},
        {"corrupt stream", [](std::string& p) { for (size_t i = 60; i < 90; ++i) p[i] ^= 0x5A; }},
        {"size larger than the stream gives", [](std::string& p) { put32(p, 32, 30001); }},
    };
    for (const Case& c : cases) {
        PackFileSystem::instance().unmountAll();
        PackWriter writer('P', 'Z', 0);
        // Keeps the entry's fields at the offsets the patches use.
        writer.setVersion(0, 3);
        writer.add("e", text);
        std::string image = writer.image();
        c.patch(image);
        write("Resource0000.pak", image);
        mount();
        iweakstream in("e", std::ios::binary);
        // Mounting and opening succeed in all three cases, because the damage lies in the
        // compressed data or in the length it inflates to. It shows up when the entry is read.
        ASSERT_FALSE(in.fail()) << c.what;
        try {
            readAll(in);
            ADD_FAILURE() << c.what << ": read without a failure";
        } catch (const zlib_exception& e) {
            // The message names the pack and the entry beside zlib's text.
            EXPECT_NE(std::string(e.what()).find("Resource0000.pak: entry e: "), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// The bytes inflated before the compressed data stops arrive intact; the read
// after them fails.
TEST_F(Pack, ACutShortCompressedEntryDeliversWhatItHoldsThenFails) {
    const std::string text = bytesOf(30000, 4);
    PackWriter writer('P', 'Z', 0);
    writer.add("e", text);
    std::string image = writer.image();
    image.resize(image.size() - 100);
    write("Resource0000.pak", image);
    mount();
    iweakstream in("e", std::ios::binary);
    ASSERT_FALSE(in.fail());
    std::string got;
    std::string failure;
    try {
        // Collects byte by byte because readAll would lose its partial result when the exception
        // leaves it; got keeps what arrived before the failure.
        for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) got += *it;
    } catch (const zlib_exception& e) {
        failure = e.what();
    }
    // The 100 bytes cut off cost only a little of the 30000, since the data hardly compresses. A
    // reader that threw away the last partly filled block would fall short of this bound.
    EXPECT_GT(got.size(), 29000u);
    EXPECT_LT(got.size(), text.size());
    EXPECT_EQ(got, text.substr(0, got.size()));
    EXPECT_NE(failure.find("unexpected end of file"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Resource0000.pak: entry e"), std::string::npos) << failure;
}

// ---------------------------------------------------------------- names

TEST_F(Pack, NamesCompareWithoutCaseAndSeparatorsAndByWholeLength) {
    PackWriter writer('P', 'K', 0);
    writer.add("Resource\\Tex\\a.dds", "short");
    writer.add("Resource\\Tex\\a.dds2", "long");
    writer.add("dup", "first");
    writer.add("DUP", "second");
    write("Resource0000.pak", writer.image());
    mount();
    EXPECT_EQ(weak("resource/tex/A.DDS"), "short");
    EXPECT_EQ(weak("RESOURCE/TEX/a.dds2"), "long");
    // A name that is merely the beginning of an entry's name does not match it.
    EXPECT_TRUE(iweakstream("Resource\\Tex\\a.dd", std::ios::binary).fail());
    // Within one pack the entry added first wins, whereas between packs the higher number does.
    EXPECT_EQ(weak("dup"), "first");

    EXPECT_EQ(comparePackNames("abc", "ABC"), 0);
    EXPECT_EQ(comparePackNames("a\\b", "a/b"), 0);
    EXPECT_LT(comparePackNames("ab", "abc"), 0);
    // Bytes are signed: a double-byte character sorts before the terminator.
    EXPECT_GT(comparePackNames("ab", "ab\x83\x41"), 0);
}

TEST_F(Pack, WildcardListing) {
    PackWriter one('P', 'K', 1), two('C', 'K', 2);
    one.add("Resource\\effect\\tex\\fire.dds", "");
    one.add("Resource\\effect\\tex\\smoke.DDS", "");
    one.add("Resource\\effect\\other.txt", "");
    two.add("Resource\\effect\\tex\\fire.dds", "");
    write("Resource0001.pak", one.image());
    write("Resource0002.pak", two.image());
    mount();
    std::set<std::string> names;
    // The return value counts matches per pack: two in the first and one in the second make 3. The
    // set merges the fire.dds found in both, so it holds two names, spelled as in the packs.
    EXPECT_EQ(PackFileSystem::instance().listWild("resource\\EFFECT\\tex\\*.dds", names), 3);
    EXPECT_EQ(names, (std::set<std::string>{"Resource\\effect\\tex\\fire.dds", "Resource\\effect\\tex\\smoke.DDS"}));
    // '/' is not folded here.
    EXPECT_EQ(PackFileSystem::instance().listWild("Resource/effect/*", names), 0);

    // Only a single * is understood. A second one, a ? or a pattern without * throws, and the
    // message is compared in full.
    const std::pair<const char*, const char*> errors[] = {
        {"a*b*", "no multiple * support"}, {"a?*", "no ? matching suppport"}, {"abc", "wild mismatch"}};
    for (const auto& [pattern, message] : errors) {
        try {
            PackFileSystem::instance().listWild(pattern, names);
            ADD_FAILURE() << pattern;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

// ---------------------------------------------------------------- streams

TEST_F(Pack, TextModeDropsCarriageReturns) {
    const std::string bytes = "x\r\ny\rz";
    for (const char entries : {'K', 'Z'}) {
        PackFileSystem::instance().unmountAll();
        PackWriter writer('P', entries, 0);
        writer.add("packed.txt", bytes);
        write("Resource0000.pak", writer.image());
        mount();
        // For a packed entry, text mode drops each carriage return, including the lone one between
        // y and z, whether the entry is stored or compressed.
        EXPECT_EQ(weak("packed.txt", std::ios::in), "x\nyz") << entries;
        EXPECT_EQ(weak("packed.txt"), bytes) << entries;
    }
    // A loose file drops only the carriage return before a line feed, as the
    // Windows run time does; also when the pair straddles a 16000-byte block.
    std::string loose = "x\r\ny\rz" + std::string(15999 - 6, '.') + "\r\nend\r";
    write("loose.txt", loose);
    // The first six characters and the dots fill 15999 bytes, so the carriage return is the last
    // byte of the first block and its line feed the first byte of the next. The one at the very
    // end stays, as no line feed follows it.
    std::string expected = "x\ny\rz" + std::string(15999 - 6, '.') + "\nend\r";
    EXPECT_EQ(weak("loose.txt", std::ios::in), expected);
    EXPECT_EQ(weak("loose.txt"), loose);
}

TEST_F(Pack, LooseFilesFillInForNamesNoPackHolds) {
    write("Resource/Scripts/Loose.csv", "loose,file\n");
    // With no packs at all every name is a loose file.
    EXPECT_EQ(weak("resource\\scripts\\LOOSE.CSV"), "loose,file\n");

    PackWriter writer('C', 'Z', 0);
    writer.add("Resource\\Scripts\\packed.csv", "packed");
    write("Resource0000.pak", writer.image());
    // Same name as the packed entry but different text, so the check below shows that the pack
    // takes precedence over the loose file.
    write("Resource/Scripts/packed.csv", "the loose copy");
    mount();
    EXPECT_EQ(weak("Resource/Scripts/packed.csv"), "packed");
    // A separator at the end of the name is dropped before the file is looked up.
    EXPECT_EQ(weak("Resource\\Scripts\\Loose.csv\\"), "loose,file\n");

    iweakstream sized("Resource\\Scripts\\Loose.csv", std::ios::binary);
    EXPECT_EQ(sized.size(), 11u);
    // Seeking works on a loose file as on a packed entry: "loose,file" and its line feed make 11
    // bytes.
    sized.seekg(0, std::ios::end);
    EXPECT_EQ(static_cast<std::streamoff>(sized.tellg()), 11);

    // iarcstream reads packs only.
    EXPECT_TRUE(iarcstream("Resource\\Scripts\\Loose.csv", std::ios::binary).fail());
    // Folders are no files.
    EXPECT_TRUE(iweakstream("Resource\\Scripts", std::ios::binary).fail());
}

TEST_F(Pack, NamesOutsideTheProgramDirectoryOpenNothing) {
    // The file is really created next to the scratch folder, so opening it fails because the name
    // is refused and not because nothing is there. The same holds for "C:" and kept.txt below.
    const std::string outside = (dir.path().parent_path() / "corvantis-outside.txt").string();
    std::ofstream(outside) << "outside";
    write("C:", "a file named like a drive");
    write("kept.txt", "a file whose name a NUL byte ends");
    // The last name needs its explicit length of 14: without it the string would end at the NUL
    // and become plain "kept.txt", which exists and would open.
    const std::vector<std::string> refused = {
        "C:", "C:\\Windows\\win.ini", "c:/x", "..\\corvantis-outside.txt", outside, "Resource\\..\\..\\x",
        std::string("kept.txt\0\\..\\x", 14),
    };
    for (const std::string& name : refused) {
        iweakstream in(name, std::ios::binary);
        EXPECT_TRUE(in.fail()) << name;
        // A refused stream can still be read and behaves as an empty one.
        EXPECT_EQ(readAll(in), "") << name;
    }
    // The file lies outside the scratch folder, so the test removes it itself.
    std::filesystem::remove(outside);

    try {
        // Here an absolute name throws from the constructor, while iweakstream above merely
        // reports failure. The expected message ends in a line feed.
        iarcstream in("C:\\data.txt", std::ios::binary);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No absolute path:C:\\data.txt\n");
    }
}

TEST_F(Pack, StreamsAreReadOnlyAndRefuseAbsoluteSeeks) {
    PackWriter writer('P', 'K', 0);
    writer.add("a.txt", "abc");
    write("Resource0000.pak", writer.image());
    mount();
    iweakstream in("a.txt", std::ios::binary);
    try {
        // Goes to the buffer directly, since an input stream has no writing call of its own.
        in.rdbuf()->sputc('x');
        ADD_FAILURE() << "wrote";
    } catch (const arcfs_exception& e) {
        EXPECT_EQ(e.what(), platform::utf8ToCp932("書き込みサポート無し"));
    }
    try {
        // This overload uses the buffer's absolute seek, seekpos, which throws. Seeks by offset
        // and direction, such as seekg(0, std::ios::beg) in the rewind test, go through seekoff
        // and are served.
        in.seekg(std::streampos(1));
        ADD_FAILURE() << "seekpos";
    } catch (const arcfs_exception& e) {
        EXPECT_STREQ(e.what(), "Error");
    }

    iarcstream missing("none.txt", std::ios::binary);
    EXPECT_TRUE(missing.fail());
    // Asking a stream that found no entry for its size gives 0 and does not throw.
    EXPECT_EQ(missing.size(), 0u);
}
