/*
 * Runs the sound generators and checks what they yield, as stored wave data and as audio rendered
 * by the loopback output. The fixture tests write a generator's packs to a temporary folder, mount
 * them, then either read the entries' bytes or play them through the sound classes. The other
 * tests call the score, note-line, encoder and effect functions directly and need no packs. Pack
 * file system, loopback output and message box recorder are process-wide state, so the fixture
 * resets them around each of its tests.
 */
#include "tests/support/MusicMeter.h"
#include "tests/support/TempDir.h"

#include <commonlib/resources/ArcStream.h>
#include <commonlib/sound/BackgroundMusic.h>
#include <commonlib/resources/PackFileSystem.h>
#include <commonlib/sound/SoundEffect.h>
#include <commonlib/sound/SoundResourceMap.h>
#include <tools/resgen/Generators.h>

#include <messagebox.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <stdexcept>

using namespace QZCommonLib;

namespace {

// Serves both as the loopback's rate and as the rate expected in the wave headers, so a length in
// seconds times this value is the number of frames to render.
constexpr int kOutputRate = 22050;
const char* const kWindowSounds[] = {"se001", "se002", "se003", "se004", "se005", "se006", "bench_start"};

class GeneratedSounds : public ::testing::Test {
protected:
    // Packs left mounted by an earlier test would otherwise answer look-ups here, so they go
    // before anything else is set up.
    void SetUp() override {
        PackFileSystem::instance().unmountAll();
        platform::openal::useLoopbackOutput(kOutputRate);
        platform::installMessageBoxRecorder();
    }
    void TearDown() override {
        platform::uninstallMessageBoxRecorder();
        PackFileSystem::instance().unmountAll();
    }

    // Runs the generator into the temporary folder and mounts its packs.
    void generate(void (*generator)(const resgen::GeneratorContext&, resgen::ResourceOutput&)) {
        // The order matters: the generator only fills output, write puts the packs on disk, and
        // only then can the mount find them.
        resgen::ResourceOutput output;
        generator({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        PackFileSystem::instance().mount("Resource");
    }

    TempDir dir;
};

// Returns the whole entry as raw bytes. Callers check the size before they copy fields out at
// fixed offsets, since a short string would make those reads run past its end.
std::string entry(const std::string& name) {
    iweakstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tempo is in beats per minute: 4 beats at 120 last 4 * 60 / 120 = 2 seconds.
double seconds(const resgen::Score& score) { return score.beats * 60.0 / score.tempo; }

}  // namespace

TEST_F(GeneratedSounds, WindowSoundsAreShortAndPlayThroughTheBank) {
    generate(resgen::generateWindowSounds);
    SoundEffect bank(nullptr);
    for (const char* name : kWindowSounds) {
        SCOPED_TRACE(name);
        // Mono 16-bit PCM at the output's rate, fading out to silence (no click at the end).
        const std::string wave = entry(std::string("Resource\\sound\\") + name + ".wav");
        // A plain PCM wave header takes 44 bytes. Being longer means there is sample data, and it
        // also keeps the reads at offset 24 and at the last two bytes inside the string.
        ASSERT_GT(wave.size(), 44u);
        uint32_t rate = 0;
        std::memcpy(&rate, wave.data() + 24, 4);
        EXPECT_EQ(rate, uint32_t(kOutputRate));
        int16_t last = 0;
        std::memcpy(&last, wave.data() + wave.size() - 2, 2);
        EXPECT_LT(std::abs(last), 200);
        // Two bytes make one mono sample, so the limit of 0.35 s allows at most 7717 samples, or
        // 15434 bytes after the header.
        const double length = double(wave.size() - 44) / 2 / kOutputRate;
        EXPECT_LT(length, 0.35);

        bank.play(SoundResourceMap::getInstance()->getSoundId(name));
        // 512 frames are about 23 ms at 22050 Hz, so this hears the start of the sound.
        const loopback::Rms heard = loopback::render(512);
        EXPECT_GT(heard.left, 300);
        EXPECT_NEAR(heard.left, heard.right, heard.left * 0.05);  // placed nowhere: the middle
        // Renders a full length more on top of the 512 frames already taken, so the next
        // measurement lies wholly after the sound's end.
        loopback::render(static_cast<int>(length * kOutputRate));
        EXPECT_LT(loopback::render(512).left, 5);
    }
}

TEST_F(GeneratedSounds, MusicDecodesToItsScoresLengthAndLoopsAtTheTimer) {
    generate(resgen::generateMusic);
    BackgroundMusic music;
    for (const auto& [name, score] : resgen::musicScores()) {
        SCOPED_TRACE(name);
        // The pieces run a few tens of seconds.
        EXPECT_GT(seconds(score), 20);
        EXPECT_LT(seconds(score), 60);
        ASSERT_EQ(music.play(("data\\sound\\" + name).c_str(), true), S_OK);
        // Heard all the way through, in one piece; the encoder pads the last
        // frame of 2048 samples.
        EXPECT_NEAR(loopback::secondsOfMusicHeard(kOutputRate, 120), seconds(score), 0.1);
        // No block is heard until onTimer runs: the piece starts over through the timer call, not
        // by itself.
        EXPECT_FALSE(loopback::heardMusicBlock());
        music.onTimer();
        EXPECT_TRUE(loopback::heardMusicBlock());
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST(MusicScores, PlayedTwiceInARowIsThePieceTwice) {
    // A note that rings past the end of the piece is heard again at its start.
    resgen::Score once{120, 4, {{resgen::Instrument::Lead, 0.5, 0.5, resgen::noteLine("r/2 E5/1 G5/1")}}};
    // The copy keeps tempo, instrument and levels. Only the beats and the notes are doubled, so
    // any difference in the result comes from the repeat.
    resgen::Score twice = once;
    twice.beats = 8;
    twice.parts[0].notes = resgen::noteLine("r/2 E5/1 G5/1 r/2 E5/1 G5/1");
    const int rate = 8000;
    const resgen::StereoSamples a = resgen::renderScore(once, rate), b = resgen::renderScore(twice, rate);
    // 4 beats at 120 are 2 seconds, hence 16000 frames at this rate.
    ASSERT_EQ(a.frames(), 2u * rate);
    ASSERT_EQ(b.frames(), 2 * a.frames());
    double worst = 0;
    for (size_t i = 0; i < b.interleaved.size(); ++i)
        worst = std::max(worst, double(std::abs(b.interleaved[i] - a.interleaved[i % a.interleaved.size()])));
    EXPECT_LT(worst, 1e-5);
    // The tail is really there: the first frames are not silent.
    EXPECT_GT(std::abs(a.interleaved[2]), 1e-3);
}

TEST(MusicScores, NoteLinesReadNamesOctavesAndLengths) {
    // The bar line is skipped, and the rest moves the time on without becoming a note: E5 at 0,
    // G#5 at 1, the rest from 1.5 to 2, Bb4 at 2 and x at 4. That leaves four notes, x with key 0.
    const std::vector<resgen::Note> notes = resgen::noteLine("E5/1 G#5/.5 | r/.5 Bb4/2 x/1");
    ASSERT_EQ(notes.size(), 4u);
    const double beats[] = {0, 1, 2, 4};
    const int keys[] = {76, 80, 70, 0};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].beat, beats[i]) << i;
        EXPECT_EQ(notes[i].key, keys[i]) << i;
    }
    // In turn: an unknown note letter, no length part, an empty length and a missing octave.
    for (const char* bad : {"H5/1", "E5", "E5/", "E/1"}) EXPECT_THROW(resgen::noteLine(bad), std::invalid_argument) << bad;
    // Bars are counted by chord names, not by bar lines: four names give 4 although there is one
    // separator.
    EXPECT_EQ(resgen::barCount("Am F | C#m Bb"), 4);
    EXPECT_THROW(resgen::barCount("Am Fmaj7"), std::invalid_argument);
}

TEST(MusicScores, TheSameScoreEncodesToTheSameBytes) {
    resgen::Score score{120, 4, {{resgen::Instrument::Snare, 0.5, 0, resgen::drumLine(1, 4, {0, 1, 2, 3})}}};
    const resgen::StereoSamples samples = resgen::renderScore(score, 44100);
    EXPECT_EQ(resgen::wmaImage(samples), resgen::wmaImage(samples));
}

TEST_F(GeneratedSounds, BulletSoundsAreMonoTwelveApartAndFadeOut) {
    generate(resgen::generateBulletSounds);
    std::set<std::string> waves;
    for (const char* kind : {"MG", "Beam", "Missile", "BSword", "Axe", "Cannon"}) {
        for (const char* use : {"fire_", "hit_"}) {
            const std::string name = std::string(use) + kind;
            SCOPED_TRACE(name);
            const std::string wave = entry("Resource\\sound\\" + name + ".wav");
            ASSERT_GT(wave.size(), 44u);
            uint16_t channels = 0;
            std::memcpy(&channels, wave.data() + 22, 2);
            EXPECT_EQ(channels, 1);
            int16_t last = 0;
            std::memcpy(&last, wave.data() + wave.size() - 2, 2);
            EXPECT_LT(std::abs(last), 200);
            EXPECT_LT(double(wave.size() - 44) / 2 / kOutputRate, 1.0);
            waves.insert(wave);
        }
    }
    // The set keeps distinct contents, so two names sharing the same wave would leave 11 or fewer.
    EXPECT_EQ(waves.size(), 12u);
}

TEST(EffectSounds, NoiseBurstsAreNoiseFromTheirSeed) {
    const std::vector<int16_t> a = resgen::effectSound({}, 22050, {{0, 100, 8000, 8000, 0.5, 1}});
    EXPECT_EQ(a, resgen::effectSound({}, 22050, {{0, 100, 8000, 8000, 0.5, 1}}));
    // Only the last value differs, the seed, so the noise repeats for one seed and changes with
    // another.
    EXPECT_NE(a, resgen::effectSound({}, 22050, {{0, 100, 8000, 8000, 0.5, 2}}));
    // Far more sign changes than the 440 Hz tone of the same length.
    const auto crossings = [](const std::vector<int16_t>& s) {
        int n = 0;
        // Zero counts as not negative: 5, 0, -3 is one crossing, not two.
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    const std::vector<int16_t> tone = resgen::effectSound({{0, 100, 440, 440, 0.5}}, 22050);
    EXPECT_GT(crossings(a), 5 * crossings(tone));
    // The low-pass corner darkens it, without losing its level.
    const std::vector<int16_t> dark = resgen::effectSound({}, 22050, {{0, 100, 300, 300, 0.5, 1}});
    EXPECT_LT(crossings(dark), crossings(a) / 2);
    const auto peak = [](const std::vector<int16_t>& s) {
        int p = 0;
        for (int16_t v : s) p = std::max(p, std::abs(int(v)));
        return p;
    };
    EXPECT_GT(peak(dark), peak(a) / 4);
}
