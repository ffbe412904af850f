#include "tests/support/LoopbackMeter.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/TempDir.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/sound/CSound.h"
#include "commonlib/sound/SoundDevice.h"
#include "commonlib/sound/SoundEffect.h"
#include "commonlib/sound/SoundResourceMap.h"
#include "commonlib/sound/WaveFile.h"

#include <openal_output.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <thread>

using QZCommonLib::AbstractCamera;
using QZCommonLib::CSound;
using QZCommonLib::SoundDevice;
using QZCommonLib::SoundEffect;
using QZCommonLib::SoundResourceMap;
using QZCommonLib::WaveFile;

namespace {

constexpr int kRate = 22050;
constexpr double kDither = 5;  // the output is dithered: silence measures about 1

std::vector<int16_t> tone(int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
    return s;
}

using loopback::render;
using loopback::Rms;

// The loudness of what is heard once the sound has settled.
Rms settled() {
    render(1024);
    return render(4096);
}

// A bank over the loopback output, with the sound files in the program folder.
class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Resource/sound/se001.wav", riff::pcmWave(1, kRate, tone(kRate)));
        dir.write("Resource/sound/se002.wav", riff::pcmWave(1, kRate, tone(kRate / 2)));
        platform::openal::useLoopbackOutput(kRate);
        bank = std::make_unique<SoundEffect>(nullptr);
    }
    void TearDown() override {
        SoundEffect::setListener(nullptr);
        bank.reset();
    }

    TempDir dir;
    std::unique_ptr<SoundEffect> bank;
};

// A camera at the eye looking down world +x (or -x): world -z is to its right.
void lookAlongX(AbstractCamera& camera, float eyeX = 0, float direction = 1) {
    camera.setLookAt({eyeX + direction, 0, 0}, {eyeX, 0, 0}, {0, 1, 0});
    camera.updateView();
}

}  // namespace

TEST_F(SoundBankTest, LoadsEachNameOnce) {
    EXPECT_EQ(bank->load("Resource/sound/se001.wav", 4), 0);
    EXPECT_EQ(bank->load("Resource/sound/se002.wav", 4), 1);
    EXPECT_EQ(bank->load("Resource/sound/se001.wav", 4), 0);
    dir.write("Resource/sound/se003.wav", riff::pcmWave(1, kRate, tone(100)));
    SoundResourceMap* map = SoundResourceMap::getInstance();
    EXPECT_EQ(map->getSoundId("se003"), 2);
    EXPECT_EQ(map->getSoundId("se003"), 2);
    EXPECT_EQ(map->getSoundId("se001"), 0);  // the bank's own cache knows the file
    // Had any name loaded twice, the next sound would not get index 3.
    dir.write("Resource/sound/se004.wav", riff::pcmWave(1, kRate, tone(100)));
    EXPECT_EQ(bank->load("Resource/sound/se004.wav", 2), 3);
}

TEST_F(SoundBankTest, RefusesWhatItCannotPlaceIn3D) {
    const std::string fmtPcm = riff::format(1, 1, kRate, 16);
    std::string adpcm = riff::format(2, 1, kRate, 4);
    riff::put16(adpcm, 0);
    dir.write("Resource/sound/stereo.wav", riff::pcmWave(2, kRate, tone(200)));
    dir.write("Resource/sound/adpcm.wav", riff::wave(riff::chunk("fmt ", adpcm) + riff::chunk("data", "abcd")));
    dir.write("Resource/sound/lying.wav", riff::wave(riff::chunk("fmt ", fmtPcm) + riff::chunk("data", "ab", 9999)));
    dir.write("Resource/sound/text.wav", "just some text");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"stereo", "Wave file must be mono for 3D control."},
        {"adpcm", "Wave file must be PCM for 3D control."},
        {"lying", "Invalid wave file format."},
        {"text", "Invalid wave file format."},
        {"missing", "File not found:Resource/sound/missing.wav"},
    };
    for (const auto& c : cases) {
        for (int attempt = 0; attempt < 2; ++attempt) {  // a failure is not cached
            try {
                SoundResourceMap::getInstance()->getSoundId(c.name);
                ADD_FAILURE() << c.name << " loaded";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
    // The bank goes on with the next good file at index 0.
    EXPECT_EQ(SoundResourceMap::getInstance()->getSoundId("se001"), 0);
}

TEST_F(SoundBankTest, PlacesSoundsSeenFromTheListenersView) {
    const int id = bank->load("Resource/sound/se001.wav", 4);
    AbstractCamera camera;
    lookAlongX(camera);
    const struct {
        D3DXVECTOR3 at;
        int side;  // 1 right, -1 left, 0 silent
    } cases[] = {
        {{0, 0, -100}, 1}, {{0, 0, 100}, -1}, {{200, 0, -300}, 1}, {{2000, 0, 0}, 0}, {{-900, 0, -900}, 0},
    };
    for (const auto& c : cases) {
        bank->stopAll();
        SoundEffect::setListener(&camera);
        bank->play3D(id, c.at);
        const Rms r = settled();
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        if (c.side == 0) {
            EXPECT_LT(r.left + r.right, kDither);
        } else {
            const double near = c.side > 0 ? r.right : r.left, far = c.side > 0 ? r.left : r.right;
            EXPECT_GT(near, 2 * far + 50);
        }
    }
    // The bank places sounds by the view it was given: the camera turning
    // round afterwards changes nothing until it is set again.
    bank->stopAll();
    lookAlongX(camera, 0, -1);
    SoundEffect::setListener(&camera);
    lookAlongX(camera);
    bank->play3D(id, {0, 0, -100});
    const Rms turned = settled();
    EXPECT_GT(turned.left, 2 * turned.right + 50);  // seen from the turned view: on the left
    // stopAll silences everything and forgets the listener: the world position
    // is then not used, the sound plays where it was stored (at the listener).
    bank->stopAll();
    EXPECT_LT(settled().left, kDither);
    bank->play3D(id, {0, 0, -100});
    const Rms centre = settled();
    EXPECT_GT(centre.left, 1000);
    EXPECT_NEAR(centre.left / centre.right, 1.0, 0.05);
}

TEST_F(SoundBankTest, VolumeAppliesToEverySoundAlsoToThoseLoadedLater) {
    const int first = bank->load("Resource/sound/se001.wav", 4);
    bank->play(first);
    const double full = settled().left;
    ASSERT_GT(full, 1000);
    bank->stopAll();
    bank->setVolume(50);
    const int second = bank->load("Resource/sound/se002.wav", 4);
    bank->play(second);
    EXPECT_NEAR(settled().left / full, 0.5, 0.03);
    bank->stopAll();
    bank->play(first);
    EXPECT_NEAR(settled().left / full, 0.5, 0.03);
    bank->setVolume(0);
    EXPECT_LT(settled().left, kDither);
    bank->play(99);  // an index the bank does not hold plays nothing
    bank->play3D(-1, {0, 0, 0});
}

TEST(SoundBuffers, AFifthPlayWithAllFourPlayingRestartsOneOfThem) {
    platform::openal::useLoopbackOutput(kRate);
    SoundDevice device;
    ASSERT_EQ(device.initialize(nullptr, DSSCL_PRIORITY), DS_OK);
    constexpr int kLength = 8192;
    const std::string bytes = riff::pcmWave(1, kRate, tone(kLength));
    std::istringstream stream(bytes);
    auto wave = std::make_unique<WaveFile>();
    ASSERT_EQ(wave->openFromStream(stream, static_cast<uint32_t>(bytes.size())), S_OK);
    std::unique_ptr<CSound> sound;
    ASSERT_EQ(device.create(sound, std::move(wave), DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, DS3DALG_NO_VIRTUALIZATION, 4),
              DS_OK);
    IDirectSound3DBuffer* outOfRange = nullptr;
    EXPECT_EQ(sound->get3DBufferInterface(4, &outOfRange), E_INVALIDARG);

    auto playingBuffers = [&] {
        int n = 0;
        for (DWORD i = 0; i < 4; ++i) {
            IDirectSound3DBuffer* b3 = nullptr;
            IDirectSoundBuffer* b = nullptr;
            EXPECT_EQ(sound->get3DBufferInterface(i, &b3), S_OK);
            b3->QueryInterface(IID_IDirectSoundBuffer, reinterpret_cast<void**>(&b));
            DWORD status = 0;
            b->GetStatus(&status);
            n += (status & DSBSTATUS_PLAYING) ? 1 : 0;
            b->Release();
            b3->Release();
        }
        return n;
    };
    DS3DBUFFER p{};
    p.dwSize = sizeof(p);
    p.flMinDistance = 50;
    p.flMaxDistance = 1000;
    p.dwMode = DS3DMODE_HEADRELATIVE;
    // Four starts 1024 frames apart: they end at 8192, 9216, 10240 and 11264.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(sound->play3D(p, 0, 0, 0), DS_OK);
        render(1024);
    }
    EXPECT_EQ(playingBuffers(), 4);
    // The fifth, at 4096, restarts one of them, which then ends at 12288.
    ASSERT_EQ(sound->play3D(p, 0, 0, 0), DS_OK);
    EXPECT_EQ(playingBuffers(), 4);
    render(11264 + 512 - 4096);
    EXPECT_EQ(playingBuffers(), 1);
    EXPECT_TRUE(sound->isSoundPlaying());
    render(1024);
    EXPECT_FALSE(sound->isSoundPlaying());
}

// The logic thread plays fire and hit sounds while the main thread loads
// window sounds and moves the listener.
TEST(ThreadedSoundBank, LogicAndMainThreadsShareTheBank) {
    TempDir dir;
    for (int i = 1; i <= 6; ++i)
        dir.write("Resource/sound/se00" + std::to_string(i) + ".wav", riff::pcmWave(1, kRate, tone(256)));
    SoundEffect bank(nullptr);
    std::atomic<bool> done{false};
    std::thread logic([&] {
        for (int i = 0; i < 200; ++i) {
            const int id = SoundResourceMap::getInstance()->getSoundId("se00" + std::to_string(1 + i % 6));
            bank.play3D(id, D3DXVECTOR3(float(i), 0, 10));
        }
        done = true;
    });
    AbstractCamera camera;
    for (int i = 0; !done; ++i) {
        lookAlongX(camera, float(i % 50));
        SoundEffect::setListener(&camera);
        bank.play(SoundResourceMap::getInstance()->getSoundId("se00" + std::to_string(1 + i % 6)));
        if (i % 7 == 0) bank.setVolume(i % 100);
        if (i % 11 == 0) bank.stopAll();
    }
    logic.join();
    EXPECT_EQ(SoundResourceMap::getInstance()->getSoundId("se006"), bank.load("Resource/sound/se006.wav", 4));
}
