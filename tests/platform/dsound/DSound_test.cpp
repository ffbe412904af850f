/*
 * Checks the DirectSound interfaces by playing a 440 Hz tone and measuring the left and right
 * loudness of the OpenAL loopback output. The fixture selects the loopback, creates the device and
 * sets the format of the primary buffer, which also sets the mixing rate. A typical test then
 * makes a tone buffer, places it, plays it, renders a short stretch to get past the fades, and
 * measures the next one. Playback advances with the rendered frames, so buffer lengths and
 * rendered lengths have to be chosen together. The last test does without the fixture, because it
 * needs a device that has no output at all.
 */
#include "tests/support/LoopbackMeter.h"

#include <dsound.h>
#include <openal_output.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;
// The output is dithered: silence measures about 1.
constexpr double kDither = 5;

// The derived fields have to agree with the others: stereo at 16 bits gives a block of 4 bytes,
// and at 22050 Hz that is 88200 bytes per second.
WAVEFORMATEX pcm(WORD channels, WORD bits, DWORD rate) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

using loopback::render;
using loopback::Rms;

// A DirectSound device over the loopback output, with the 3D buffer set-up
// the sound bank makes: mono 16-bit, head-relative, distances 50 to 1000.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Not kRate, so an output frequency of kRate later shows that SetFormat on the primary
        // buffer has changed it.
        platform::openal::useLoopbackOutput(44100);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
        ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        DSBUFFERDESC d{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, GUID_NULL};
        ASSERT_EQ(ds_->CreateSoundBuffer(&d, &primary_, nullptr), DS_OK);
        WAVEFORMATEX f = pcm(2, 16, kRate);
        ASSERT_EQ(primary_->SetFormat(&f), DS_OK);
    }
    void TearDown() override {
        // Either pointer is null if SetUp stopped early. The buffer goes before the device that
        // made it.
        if (primary_) primary_->Release();
        if (ds_) ds_->Release();
    }

    // A 3D buffer holding a 440 Hz tone of the given number of frames.
    IDirectSoundBuffer* toneBuffer(DWORD frames, DWORD flags = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME |
                                                                 DSBCAPS_LOCSOFTWARE | DSBCAPS_MUTE3DATMAXDISTANCE) {
        WAVEFORMATEX f = pcm(1, 16, kRate);
        DSBUFFERDESC d{sizeof(DSBUFFERDESC), flags, frames * 2, 0, &f, DS3DALG_NO_VIRTUALIZATION};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds_->CreateSoundBuffer(&d, &buffer, nullptr), DS_OK);
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        // DSBLOCK_ENTIREBUFFER makes the size argument irrelevant. Starting at offset 0 the locked
        // range does not wrap, so the first pointer covers all of it: two bytes for each mono
        // 16-bit frame.
        EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n1, frames * 2);
        auto* samples = static_cast<int16_t*>(p1);
        for (DWORD i = 0; i < frames; ++i)
            samples[i] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
        EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
        return buffer;
    }

    // Needs a buffer made with DSBCAPS_CTRL3D; without that flag the query for the 3D interface
    // fails.
    void place(IDirectSoundBuffer* buffer, D3DVECTOR at) {
        IDirectSound3DBuffer* b3 = nullptr;
        ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3)), S_OK);
        DS3DBUFFER p{};
        p.dwSize = sizeof(p);
        // SetAllParameters writes the whole structure, so the current values are read first and
        // the cone and velocity fields keep theirs. dwSize has to be filled in before the call.
        ASSERT_EQ(b3->GetAllParameters(&p), DS_OK);
        p.dwMode = DS3DMODE_HEADRELATIVE;
        p.flMinDistance = 50;
        p.flMaxDistance = 1000;
        p.vPosition = at;
        // DS3D_IMMEDIATE applies the position at once, with no need to commit deferred settings
        // before Play.
        ASSERT_EQ(b3->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
        b3->Release();
    }

    bool playing(IDirectSoundBuffer* buffer) {
        DWORD status = 0;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        // Tests the one bit, because a looping sound has DSBSTATUS_LOOPING set as well.
        return (status & DSBSTATUS_PLAYING) != 0;
    }

    IDirectSound8* ds_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
};

}  // namespace

TEST_F(DirectSoundTest, PrimaryFormatSetsTheMixingRateAndTheListenerIsAtTheOrigin) {
    EXPECT_EQ(platform::openal::outputFrequency(), kRate);
    IDirectSound3DListener* listener = nullptr;
    ASSERT_EQ(primary_->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);
    DS3DLISTENER p{};
    EXPECT_EQ(listener->GetAllParameters(&p), DSERR_INVALIDPARAM);  // size field not set
    p.dwSize = sizeof(p);
    // The size is part of the binary interface: 4 bytes of dwSize, four vectors of 12 bytes and
    // three floats of 4.
    ASSERT_EQ(sizeof(p), 64u);
    ASSERT_EQ(listener->GetAllParameters(&p), DS_OK);
    // The default listener looks along +z with +y up, which puts +x on its right. The cases of the
    // next test rest on this.
    EXPECT_FLOAT_EQ(p.vOrientFront.z, 1.0f);
    EXPECT_FLOAT_EQ(p.vOrientTop.y, 1.0f);
    EXPECT_FLOAT_EQ(p.flRolloffFactor, 1.0f);
    listener->Release();
}

// Each case plays alone in a new buffer of one second. The 1024 + 8192 frames rendered are fewer
// than its 22050, so the tone cannot end during the measurement.
TEST_F(DirectSoundTest, PlacesSoundsByLeftHandedPositionAndMutesThemBeyondTheMaximum) {
    struct Case {
        D3DVECTOR at;
        enum { Right, Left, Centre, Silent } heard;
    } cases[] = {
        {{100, 0, 0}, Case::Right},   {{-100, 0, 0}, Case::Left},  {{100, 0, 100}, Case::Right},
        {{0, 0, 100}, Case::Centre},  {{0, 0, -100}, Case::Centre}, {{0, 0, 1001}, Case::Silent},
        {{-800, 0, 800}, Case::Silent},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = toneBuffer(kRate);
        place(buffer, c.at);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        EXPECT_TRUE(playing(buffer));
        render(1024);  // past the fades of a new source and of the last one
        const Rms r = render(8192);
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
        switch (c.heard) {
        // The added 50 keeps the dither of a silent output from passing as a sound on one side.
        case Case::Right: EXPECT_GT(r.right, 2 * r.left + 50); break;
        case Case::Left: EXPECT_GT(r.left, 2 * r.right + 50); break;
        case Case::Centre:
            EXPECT_GT(r.left, 50);
            EXPECT_NEAR(r.left / r.right, 1.0, 0.05);
            break;
        case Case::Silent: EXPECT_LT(r.left + r.right, kDither); break;
        }
        buffer->Release();
    }
}

TEST_F(DirectSoundTest, GainFollowsDistanceAndVolumeInHundredthsOfADecibel) {
    // Returns the sum of both channels for one sound on its own. Position and volume are set
    // before Play, so the measured stretch holds a single steady level.
    auto level = [&](D3DVECTOR at, LONG volume) {
        IDirectSoundBuffer* buffer = toneBuffer(kRate);
        place(buffer, at);
        EXPECT_EQ(buffer->SetVolume(volume), DS_OK);
        buffer->Play(0, 0, 0);
        render(1024);  // past the fade-in of a new source
        const Rms r = render(8192);
        buffer->Release();
        return r.left + r.right;
    };
    // The reference lies inside the minimum distance of 50, where the gain is at its full value.
    // At 200 the gain is 50 / 200, or 0.25.
    const double full = level({0, 0, 10}, 0);
    ASSERT_GT(full, 1000);
    EXPECT_NEAR(level({0, 0, 50}, 0) / full, 1.0, 0.02);    // inside the minimum distance
    EXPECT_NEAR(level({0, 0, 200}, 0) / full, 0.25, 0.02);  // min / distance
    EXPECT_NEAR(level({0, 0, 10}, -602) / full, 0.5, 0.02);
    // 10^(-2000 / 2000) is 0.1, whereas DSBVOLUME_MIN below counts as silence.
    EXPECT_NEAR(level({0, 0, 10}, -2000) / full, 0.1, 0.01);
    EXPECT_LT(level({0, 0, 10}, DSBVOLUME_MIN), kDither);
    IDirectSoundBuffer* buffer = toneBuffer(64);
    // The two values just outside the range of -10000 to 0.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST_F(DirectSoundTest, DuplicatesShareTheBytesAndPlayOnTheirOwn) {
    IDirectSoundBuffer* original = toneBuffer(4096);
    place(original, {0, 0, 10});
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(ds_->DuplicateSoundBuffer(original, &copy), DS_OK);
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    EXPECT_TRUE(playing(copy));
    EXPECT_FALSE(playing(original));
    // With the 4096 frames that follow, 6144 are rendered, more than the 4096 in the buffer, so a
    // sound that plays once is over by then.
    EXPECT_GT(render(2048).left, 1000);
    // A sound that was not asked to loop ends by itself.
    render(4096);
    EXPECT_FALSE(playing(copy));
    // Looping goes on until stopped; Stop keeps the place and Play resumes.
    ASSERT_EQ(copy->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Three times the length of the buffer, so the sound must have wrapped to be still playing.
    render(3 * 4096);
    DWORD status = 0;
    copy->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    copy->Stop();
    EXPECT_FALSE(playing(copy));
    render(1024);
    EXPECT_LT(render(1024).left, kDither);
    // Positions are in bytes: 4096 frames of two bytes make 8192, the first offset past the end.
    EXPECT_EQ(copy->SetCurrentPosition(4096 * 2), DSERR_INVALIDPARAM);
    EXPECT_EQ(copy->SetCurrentPosition(0), DS_OK);
    // The original outlives nothing it shares: releasing it first is fine.
    original->Release();
    copy->Play(0, 0, 0);
    // Still audible after the original is gone, so the copy must keep the shared bytes alive by
    // itself.
    EXPECT_GT(render(2048).left, 1000);
    copy->Release();
}

TEST_F(DirectSoundTest, RefusesWhatTheBufferCannotDo) {
    WAVEFORMATEX stereo = pcm(2, 16, kRate);
    // A 3D buffer has to be mono, so the stereo format is what gets it refused.
    DSBUFFERDESC d{sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D, 1024, 0, &stereo, GUID_NULL};
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &buffer, nullptr), DSERR_INVALIDPARAM);
    WAVEFORMATEX adpcm = pcm(1, 16, kRate);
    // The other fields still describe valid PCM, so the format tag alone is at fault.
    adpcm.wFormatTag = 2;
    d.lpwfxFormat = &adpcm;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &buffer, nullptr), DSERR_INVALIDPARAM);
    d.dwSize = 0;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &buffer, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(ds_->DuplicateSoundBuffer(primary_, &buffer), DSERR_INVALIDCALL);

    // Mixed as plain panning: asking for an HRTF algorithm says so.
    WAVEFORMATEX mono = pcm(1, 8, kRate);
    DSBUFFERDESC hrtf{sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D, 1024, 0, &mono, DS3DALG_HRTF_FULL};
    // DS_NO_VIRTUALIZATION is a success code: the buffer exists and has to be released. A caller
    // that compares with DS_OK would take it for a failure and leak the buffer.
    ASSERT_EQ(ds_->CreateSoundBuffer(&hrtf, &buffer, nullptr), DS_NO_VIRTUALIZATION);
    // Each control has to be asked for by a flag at creation. The values here are within range, so
    // the refusals come from the missing flags.
    EXPECT_EQ(buffer->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(buffer->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(buffer->SetPan(0), DSERR_CONTROLUNAVAIL);
    buffer->Release();

    DSBUFFERDESC flat{sizeof(DSBUFFERDESC), DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN, 1024, 0, &mono, GUID_NULL};
    ASSERT_EQ(ds_->CreateSoundBuffer(&flat, &buffer, nullptr), DS_OK);
    void* b3 = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, &b3), E_NOINTERFACE);
    DWORD hertz = 0;
    EXPECT_EQ(buffer->SetFrequency(11025), DS_OK);
    EXPECT_EQ(buffer->GetFrequency(&hertz), DS_OK);
    EXPECT_EQ(hertz, 11025u);
    // Goes back to the rate of the buffer's own format, which GetFrequency reports as 22050 and
    // not as the special value.
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    EXPECT_EQ(buffer->GetFrequency(&hertz), DS_OK);
    EXPECT_EQ(hertz, static_cast<DWORD>(kRate));
    // One past the right end of the pan range of -10000 to 10000.
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST_F(DirectSoundTest, PanTurnsAnUnplacedSoundToOneSide) {
    // No DSBCAPS_CTRL3D here, so the sound has no place and pan alone decides the side.
    IDirectSoundBuffer* buffer = toneBuffer(kRate, DSBCAPS_CTRLPAN);
    ASSERT_EQ(buffer->SetPan(DSBPAN_RIGHT), DS_OK);
    buffer->Play(0, 0, 0);
    render(1024);
    const Rms right = render(4096);
    EXPECT_GT(right.right, 4 * right.left);
    // Negative pan turns the right channel down, here by 20 decibels, and leaves the left as it
    // is.
    ASSERT_EQ(buffer->SetPan(-2000), DS_OK);
    render(1024);
    const Rms left = render(4096);
    EXPECT_GT(left.left, left.right);
    buffer->Release();
}

TEST(DirectSoundSilent, WithoutAnAudioDeviceEverythingSucceedsAndNothingPlays) {
    // Names a backend that OpenAL Soft does not have, so no device can be opened. It has to be set
    // before the first DirectSoundCreate8, and it stays set for the rest of the process.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    testing::internal::CaptureStderr();
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    IDirectSound8* second = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &second, nullptr), DS_OK);
    const std::string said = testing::internal::GetCapturedStderr();
    // The capture spans both creations, so one line in all means that the second device did not
    // repeat the message.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("without sound"), std::string::npos) << said;

    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    DSBUFFERDESC pd{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, GUID_NULL};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&pd, &primary, nullptr), DS_OK);
    WAVEFORMATEX f = pcm(2, 16, kRate);
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    WAVEFORMATEX mono = pcm(1, 16, kRate);
    DSBUFFERDESC d{sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, 512, 0, &mono, GUID_NULL};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &buffer, nullptr), DS_OK);
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(buffer->SetVolume(-100), DS_OK);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // Starts at 1, so the 0 below must have been written by GetStatus. Play reports success, yet
    // the sound never counts as playing.
    DWORD status = 1;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
    buffer->Release();
    primary->Release();
    second->Release();
    ds->Release();
}
