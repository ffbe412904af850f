// Layout map files: the observer list, every field of a file written by resgen
// read back from the packs, the atlas beside the .map file, and the refusal
// of damaged files with the "ReadMapFile" box.
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapFileReader.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/layout/ReloadableMapBufferTexManager.h"
#include "tools/resgen/Generators.h"
#include "tools/resgen/LayoutWriter.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace QZCommonLib;

namespace {

// Every field away from its initial value; the element names in Japanese.
const char* const kFullLayout = R"(
atlas parts.bmp 64 32
paint 0 0 16 8 FFFF0000
animation b@決定 1 3
element 1 2 16 8 決定 c@01 8 2 5 7
place 1 100 -20 3 45 2 0.5 0.25 0.75 1
place 3 -100 20 -1 -90 0.5 2 0.5 0.125 3
element 3 4 5 6
place 1 7 8
animation t@empty 0 0
animation c@01 0 2
element 9 10 11 12 - - 0 0 0 1
place 2 0 0 0 0 1 1 1 1 9
)";

class MapFiles : public ::testing::Test {
protected:
    // Packs left mounted by another test could answer a look-up here, so all are dropped first.
    // The recorder keeps the message boxes for the tests to compare.
    void SetUp() override {
        PackFileSystem::instance().unmountAll();
        platform::installMessageBoxRecorder();
    }
    // Runs before the members are destroyed, so the packs are unmounted while the temporary
    // directory still exists.
    void TearDown() override {
        platform::uninstallMessageBoxRecorder();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }

    // Packs the file as "Resource\MenuData\<name>" and reads it.
    bool read(const std::string& name, const std::string& bytes, CMapBuffer& buffer) {
        // The output holds this one file. The old mount is dropped and the pack mounted again, so
        // a second read in the same test meets the new bytes, which the loop over damaged files
        // depends on.
        resgen::ResourceOutput output;
        output.packed(0, defaultMapDirectory + name, bytes);
        output.write(dir.path());
        PackFileSystem::instance().unmountAll();
        PackFileSystem::instance().mount("Resource");
        return CMapFileReader(defaultMapDirectory).ReadMapFile(name, buffer, nullptr);
    }
    std::vector<platform::RecordedMessageBox> boxes() { return platform::recordedMessageBoxes(); }

    TempDir dir;
};

std::string full() { return resgen::mapFile(resgen::parseLayout(kFullLayout)); }

// Overwrites four bytes in place, in the machine's byte order. The copy is by memcpy because the
// offsets follow strings of any length and need not be aligned; at + 4 must not pass the end of
// the string.
void putInt(std::string& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

// Every notice adds a subject, but only texture notices add a texture, so the two lists can differ
// in length. A null entry in textures stands for a release.
struct Recorder : IObserver {
    void update(AbstractSubject* subject, const INotifyParameter& parameter) override {
        subjects.push_back(subject);
        if (const auto* texture = dynamic_cast<const UpdateMapTexture*>(&parameter)) textures.push_back(texture->texture);
    }
    std::vector<AbstractSubject*> subjects;
    std::vector<IDirect3DTexture9*> textures;
};

}  // namespace

TEST(AbstractSubject, NotifiesInAttachOrderWithDuplicatesAndDetachesTheFirst) {
    struct Named : IObserver {
        Named(std::string& log, char name) : log(log), name(name) {}
        void update(AbstractSubject*, const INotifyParameter&) override { log += name; }
        std::string& log;
        char name;
    };
    std::string log;
    Named a(log, 'a'), b(log, 'b');
    // Serves only as a concrete subject to attach to; its name and frames play no part.
    CAnimationBuffer subject("x", false, 0);
    subject.attach(&b);
    subject.attach(&a);
    subject.attach(&b);
    subject.notify(INotifyParameter());
    EXPECT_EQ(log, "bab");
    // Takes out the first b of b, a, b and leaves a, b, so the next notice logs "ab".
    EXPECT_TRUE(subject.detach(&b));
    log.clear();
    subject.notify(INotifyParameter());
    EXPECT_EQ(log, "ab");
    // The second b goes here; the call after it finds none and returns false.
    EXPECT_TRUE(subject.detach(&b));
    EXPECT_FALSE(subject.detach(&b));
}

TEST_F(MapFiles, EveryFieldRoundTrips) {
    CMapBuffer buffer(false);
    ASSERT_TRUE(read("Option\\option.map", full(), buffer));
    EXPECT_EQ(buffer.getLayoutName(), "Option\\option.map");
    // The atlas is looked for beside the .map file; without a device it fails
    // with its box and the layout is still read.
    EXPECT_EQ(buffer.getTexturePath(), "Resource\\MenuData\\Option\\parts.bmp");
    EXPECT_EQ(buffer.getTexture(), nullptr);
    EXPECT_EQ(boxes(), (std::vector<platform::RecordedMessageBox>{
                           {"Texture Load Error.", "Resource\\MenuData\\Option\\parts.bmp", MB_OK}}));

    const auto& animations = buffer.animations();
    ASSERT_EQ(animations.size(), 3u);
    const CAnimationBuffer& button = *animations[0];
    // Names are kept in the file's cp932 bytes, so the UTF-8 literals of this source are converted
    // before comparing.
    EXPECT_EQ(button.getName(), platform::utf8ToCp932("b@決定"));
    EXPECT_TRUE(button.isLoop());
    EXPECT_EQ(button.getFrameCount(), 3);
    ASSERT_EQ(button.frames().size(), 3u);
    // Frame 1: the first element's placement, then the second element's.
    const auto& first = button.frames()[0]->objects;
    ASSERT_EQ(first.size(), 2u);
    const CFrmObject& o = *first[0];
    EXPECT_EQ(o.flag, 1);
    // The description gives left, top, width and height, while the object holds edges: 1 + 16 = 17
    // on the right and 2 + 8 = 10 at the bottom.
    EXPECT_EQ(o.source.left, 1);
    EXPECT_EQ(o.source.top, 2);
    EXPECT_EQ(o.source.right, 17);
    EXPECT_EQ(o.source.bottom, 10);
    // The rest of "place 1 100 -20 3 45 2 0.5 0.25 0.75 1" after the frame number: x, y, layer,
    // rotation, the two scales, colour factor, alpha factor and blend mode. Each value differs
    // from its neighbours, so swapped fields would show.
    EXPECT_EQ(o.x, 100);
    EXPECT_EQ(o.y, -20);
    EXPECT_EQ(o.layer, 3);
    EXPECT_EQ(o.rotation, 45.f);
    EXPECT_EQ(o.scaleX, 2.f);
    EXPECT_EQ(o.scaleY, 0.5f);
    EXPECT_EQ(o.colourFactor, 0.25f);
    EXPECT_EQ(o.alphaFactor, 0.75f);
    EXPECT_EQ(o.blendMode, 1);
    // The element line ends in "8 2 5 7", which comes back as state step, state count, sound
    // number and this id.
    EXPECT_EQ(o.elementId, 7);
    EXPECT_EQ(o.elementName, platform::utf8ToCp932("決定"));
    EXPECT_EQ(o.secondName, "c@01");
    EXPECT_EQ(o.stateStep, 8);
    EXPECT_EQ(o.stateCount, 2);
    EXPECT_EQ(o.soundNumber, 5);
    // The second element took the defaults of the description.
    const CFrmObject& plain = *first[1];
    // "3 4 5 6" gives the edges 3 + 5 = 8 and 4 + 6 = 10. With nothing more on the line, both
    // names are "-" and the id is -1, and the short place line leaves scale and alpha at 1.
    EXPECT_EQ(plain.source.right, 8);
    EXPECT_EQ(plain.source.bottom, 10);
    EXPECT_EQ(plain.elementId, -1);
    EXPECT_EQ(plain.elementName, "-");
    EXPECT_EQ(plain.secondName, "-");
    EXPECT_EQ(plain.scaleX, 1.f);
    EXPECT_EQ(plain.alphaFactor, 1.f);
    // Frame 2 holds nothing of element 7; frame 3 its second placement.
    EXPECT_TRUE(button.frames()[1]->objects.empty());
    ASSERT_EQ(button.frames()[2]->objects.size(), 1u);
    const CFrmObject& third = *button.frames()[2]->objects[0];
    EXPECT_EQ(third.elementId, 7);
    EXPECT_EQ(third.x, -100);
    EXPECT_EQ(third.layer, -1);
    EXPECT_EQ(third.rotation, -90.f);
    EXPECT_EQ(third.blendMode, 3);
    EXPECT_EQ(third.alphaFactor, 0.125f);

    EXPECT_EQ(animations[1]->getName(), "t@empty");
    EXPECT_FALSE(animations[1]->isLoop());
    EXPECT_TRUE(animations[1]->frames().empty());
    // Frame numbers in the description start at 1 and the vector at 0: "place 2" is found at index
    // 1, and index 0 stays empty.
    ASSERT_EQ(animations[2]->frames().size(), 2u);
    EXPECT_TRUE(animations[2]->frames()[0]->objects.empty());
    EXPECT_EQ(animations[2]->frames()[1]->objects.at(0)->blendMode, 9);  // kept; drawn as 0
}

TEST_F(MapFiles, LooseFilesAndOtherMagicAreRefused) {
    // Only packed files are read: the same file loose on disk is not found.
    dir.write("Resource/MenuData/Loose/other.map", full());
    std::string bytes = full();
    // Changes one of the first four bytes, by which the reader tells a map file from others. The
    // rest of the file is whole, so this alone causes the refusal.
    bytes[3] = 'C';
    CMapBuffer other(false);
    EXPECT_FALSE(read("other.map", bytes, other));
    // The layout name is set even though the file is refused. The missing file below never gets
    // that far and leaves the buffer its initial name.
    EXPECT_EQ(other.getLayoutName(), "other.map");
    EXPECT_TRUE(other.animations().empty());

    CMapBuffer missing(false);
    // The pack mounted by the read above is still in place, but it holds only other.map, so the
    // loose path has no match there.
    EXPECT_FALSE(CMapFileReader(defaultMapDirectory).ReadMapFile("Loose\\other.map", missing, nullptr));
    EXPECT_EQ(missing.getLayoutName(), "MapFileName.map");
    // The two refusals have different texts: the first file was found but is no map file, the
    // second could not be read at all.
    EXPECT_EQ(boxes(), (std::vector<platform::RecordedMessageBox>{
                           {"ReadMapFile", "Resource\\MenuData\\other.mapはMAPファイルではありません", MB_OK},
                           {"ReadMapFile", "Resource\\MenuData\\Loose\\other.mapの読込に失敗しました", MB_OK}}));
}

TEST_F(MapFiles, DamagedFilesAreRefusedWithoutAnimations) {
    const std::string good = full();
    // Offsets in the file: header 4 + 4 + (4 + 9) + 4 + 4 + 4 = 33; the first
    // animation's name (4 + 6 cp932 bytes), loop flag, frame and element counts.
    const size_t elementCount = 33 + 10 + 1 + 4;
    // 48 + 4 for the count + 16 for the rectangle = 68, where the name's length stands; the
    // characters follow it.
    const size_t firstString = elementCount + 4 + 16;  // the first element's name
    // 68 + 8 for the first name and its length + 8 for "c@01" and its length + 16 for four numbers
    // + 4 for the placement count = 104. A change to the first animation or element of the layout
    // text moves these offsets.
    const size_t firstFrame = firstString + 4 + 4 + 4 + 4 + 16 + 4;  // its first placement
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Works on a copy, so each case differs from the good file in a single value.
    auto patched = [&](size_t at, int32_t value) {
        std::string bytes = good;
        putInt(bytes, at, value);
        return bytes;
    };
    // One more than the longest string accepted; the next case tries the other end with a negative
    // length.
    cases.push_back({"string longer than 2047", patched(firstString, 2048)});
    cases.push_back({"negative string length", patched(firstString, -1)});
    // More than a thousand million elements cannot fit in a file this small, so the count has to
    // be checked against the bytes that are left.
    cases.push_back({"element count beyond the data", patched(elementCount, 1 << 30)});
    // Values far beyond any layout, which the parts could not add or scale.
    auto patchedReal = [&](size_t at, float value) {
        // The float's bits are carried over unchanged, so a NaN or an infinity reaches the file
        // exactly.
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        return patched(at, bits);
    };
    // Past the count and the left and top values: 48 + 12 = 60 is the width, and the height
    // follows at 64.
    cases.push_back({"element wider than 65536", patched(elementCount + 12, 65537)});
    // The bottom edge is top plus height, and 2 + 0x7fffffff no longer fits in a signed 32-bit
    // number.
    cases.push_back({"element of a height past the 32 bits", patched(elementCount + 16, 0x7fffffff)});
    // 104 - 20 = 84, just behind the two names, is the first of the element's four numbers.
    cases.push_back({"state step past 65536", patched(firstFrame - 20, -65537)});
    cases.push_back({"placement far to the left", patched(firstFrame + 4, -0x7fffffff)});
    // A placement is laid out as frame, x, y, layer and rotation, then the two scales and the two
    // factors, four bytes each. That puts rotation at 16, the first scale at 20 and alpha at 32.
    cases.push_back({"rotation not a number", patchedReal(firstFrame + 16, std::nanf(""))});
    cases.push_back({"scale beyond 256", patchedReal(firstFrame + 20, 257.f)});
    cases.push_back({"alpha factor infinite", patchedReal(firstFrame + 32, INFINITY)});
    // Frames run from 1 to 3 in this animation, so 0 and 4 are the nearest numbers outside on
    // either side.
    cases.push_back({"frame number 0", patched(firstFrame, 0)});
    cases.push_back({"frame number past the end", patched(firstFrame, 4)});
    cases.push_back({"frame count of billions", patched(elementCount - 4, 0x7fffffff)});
    // Starts at 4 so that the opening four bytes stay whole. Every shorter copy is then taken for
    // a map file and must be refused as damaged, right up to the one that lacks only its last
    // byte.
    for (size_t length = 4; length < good.size(); ++length)
        cases.push_back({"cut short", good.substr(0, length)});
    ASSERT_EQ(good.substr(firstFrame - 4 - 16 - 4, 4), "c@01");  // the offsets above are right

    for (const Case& c : cases) {
        // Installing the recorder again starts an empty list, since each case expects exactly one
        // box.
        platform::installMessageBoxRecorder();
        CMapBuffer buffer(false);
        EXPECT_FALSE(read("bad.map", c.bytes, buffer)) << c.what << " " << c.bytes.size();
        EXPECT_TRUE(buffer.animations().empty()) << c.what;
        // No texture box appears here, although there is no device to load with: a damaged file is
        // refused without an attempt at its atlas.
        EXPECT_EQ(boxes(), (std::vector<platform::RecordedMessageBox>{
                               {"ReadMapFile", "Resource\\MenuData\\bad.mapは壊れたMAPファイルです", MB_OK}}))
            << c.what << " " << c.bytes.size();
    }
}

TEST_F(MapFiles, SampleLogoLayoutOfResgen) {
    resgen::ResourceOutput output;
    resgen::generateLayouts({CORVANTIS_SAMPLE_DATA}, output);
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");
    CMapBuffer buffer(false);
    ASSERT_TRUE(CMapFileReader(defaultMapDirectory).ReadMapFile("MakerLogo\\KTL_Logo.map", buffer, nullptr));
    EXPECT_EQ(buffer.getTexturePath(), "Resource\\MenuData\\MakerLogo\\KTL_Logo.bmp");
    ASSERT_EQ(buffer.animations().size(), 1u);
    const CAnimationBuffer& logo = *buffer.animations()[0];
    EXPECT_EQ(logo.getName(), "KTL_Logo");
    ASSERT_EQ(logo.getFrameCount(), 120);
    // Has to hold before the look-ups below, which take objects[0] of a frame without checking.
    for (const auto& frame : logo.frames()) ASSERT_EQ(frame->objects.size(), 1u);  // present all along
    // The whole screen, fading in over 30 frames and out over the last 24,
    // its alpha changing at every one of them.
    const auto alpha = [&](int i) { return logo.frames()[static_cast<size_t>(i)]->objects[0]->alphaFactor; };
    EXPECT_EQ(logo.frames()[0]->objects[0]->source.right, 1024);
    EXPECT_EQ(logo.frames()[0]->objects[0]->source.bottom, 768);
    EXPECT_GT(alpha(0), 0.f);
    // Frame 0 is already above zero and frame 29 reaches 1, so the rise covers indexes 0 to 29.
    for (int i = 1; i < 30; ++i) EXPECT_GT(alpha(i), alpha(i - 1)) << i;
    // Full alpha from 29 to 95. The fall then starts at 96, the first of the last 24 frames, and
    // ends at exactly 0 in frame 119.
    for (int i = 29; i < 96; ++i) EXPECT_EQ(alpha(i), 1.f) << i;
    for (int i = 96; i < 120; ++i) EXPECT_LT(alpha(i), alpha(i - 1)) << i;
    EXPECT_EQ(alpha(119), 0.f);
}

// The atlas with a device: loaded from the packs and told to the observers,
// given back and loaded again by the reload manager, released when the buffer
// goes.
class MapTextures : public OffscreenFramework {
protected:
    // The override hides the base's TearDown, so it is called by name, and the packs are unmounted
    // after it.
    void TearDown() override {
        OffscreenFramework::TearDown();
        PackFileSystem::instance().unmountAll();
        autoTerminationSweep();
    }
    TempDir dir;
};

TEST_F(MapTextures, AtlasOfAnEmptyLayoutLoadsReleasesAndReloads) {
    // The description has no animations at all; the atlas must still be loaded.
    resgen::Layout layout = resgen::parseLayout("atlas a.bmp 8 8\npaint 0 0 8 8 FF00FF00\n");
    resgen::ResourceOutput output;
    output.packed(0, "Resource\\MenuData\\Sub\\empty.map", resgen::mapFile(layout));
    // Packed in the same folder as the map, because the reader looks for the atlas beside the .map
    // file.
    output.packed(0, "Resource\\MenuData\\Sub\\a.bmp", resgen::bmpImage(layout.atlas, true));
    output.write(dir.path());
    PackFileSystem::instance().mount("Resource");

    Recorder recorder;
    {
        // Lives in an inner scope so that it is destroyed before the recorder, which then still
        // receives the notice sent by the destructor.
        CMapBuffer buffer(true);
        // Attached before the file is read, or the notice of the first load would be missed.
        buffer.attach(&recorder);
        ASSERT_TRUE(CMapFileReader(defaultMapDirectory).ReadMapFile("Sub\\empty.map", buffer, device));
        EXPECT_TRUE(buffer.animations().empty());
        ASSERT_NE(buffer.getTexture(), nullptr);
        EXPECT_FALSE(buffer.loadTexture(buffer.getTexturePath(), device));  // one is held
        // Kept only to compare addresses in the recorded list; the texture is released by the next
        // call.
        IDirect3DTexture9* texture = buffer.getTexture();

        ReloadableMapBufferTexManager::getInstance()->releaseAll();
        EXPECT_EQ(buffer.getTexture(), nullptr);
        ReloadableMapBufferTexManager::getInstance()->reloadAll();
        ASSERT_NE(buffer.getTexture(), nullptr);
        // One notice for each change: the first load, null for the release, then the texture
        // loaded again.
        EXPECT_EQ(recorder.textures, (std::vector<IDirect3DTexture9*>{texture, nullptr, buffer.getTexture()}));
        EXPECT_EQ(recorder.subjects.front(), &buffer);
    }
    EXPECT_EQ(recorder.textures.back(), nullptr);  // the destructor released it
    EXPECT_EQ(recorder.textures.size(), 4u);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST(AnimationBuffer, AdvancesStopsOrWrapsAndTellsTheEndOnce) {
    // The cast to a reference throws if any other kind of notice arrives, so this also checks that
    // the animation sends nothing but its end.
    struct Ends : IObserver {
        void update(AbstractSubject*, const INotifyParameter& parameter) override {
            const auto& end = dynamic_cast<const CAnimationBufEndNotifyParam&>(parameter);
            names.push_back(end.name);
            parts.push_back(end.part);
        }
        std::vector<std::string> names;
        std::vector<CGuiParts*> parts;
    };
    struct Case {
        bool loop;
        std::vector<int> steps;
        std::vector<int> frames;  // current frame after each step
        size_t ends;
    };
    // With 4 frames the last is 3. The call with 3 stays there without a loop but gives 0 with
    // one, where 2 then gives 2 and 9 gives 0 again.
    const Case cases[] = {
        {false, {1, 3, 4, 9}, {1, 3, 3, 3}, 1},  // stays on the last frame, told once
        {true, {1, 3, 2, 9}, {1, 0, 2, 0}, 1},   // wraps to 0, told the first time only
    };
    for (const Case& c : cases) {
        CAnimationBuffer animation("a", c.loop, 4);
        Ends ends;
        animation.attach(&ends);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            animation.advanceTo(c.steps[i]);
            EXPECT_EQ(animation.getCurrentFrame(), c.frames[i]) << c.loop << " step " << i;
        }
        // The looping case passes its end twice, at the calls with 3 and 9, yet one notice is
        // expected; hasEnded stays true although the animation goes on.
        EXPECT_EQ(ends.names.size(), c.ends) << c.loop;
        EXPECT_TRUE(animation.hasEnded());

        // Restarted, the end is told again, with the part that started it.
        auto* starter = reinterpret_cast<CGuiParts*>(&ends);
        // The pointer is only a recognisable address, with no CGuiParts behind it. It may be
        // passed on and compared but not used as a part.
        animation.setStarter(starter);
        // Going back to frame 0 clears the ended mark, which is what lets the next arrival at the
        // end be told again.
        animation.setCurrentFrame(0);
        EXPECT_FALSE(animation.hasEnded());
        animation.advanceTo(3);
        ASSERT_EQ(ends.names.size(), c.ends + 1);
        EXPECT_EQ(ends.names.back(), "a");
        EXPECT_EQ(ends.parts.back(), starter);
        animation.setCurrentFrame(3);  // on the last frame: still ended
        EXPECT_TRUE(animation.hasEnded());
    }
}
