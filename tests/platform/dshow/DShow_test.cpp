/*
 * Plays short generated sound files through a DirectShow filter graph and measures what comes out
 * of the OpenAL loopback. The fixture starts COM and takes its control, seeking, volume and event
 * interfaces from one graph, so they all act on the same playback. Its helpers move time by hand:
 * they pump the graph, then render a block, so durations are counted in rendered frames and not by
 * a clock. A test first writes its file, then renders it into the graph, then runs it. The last
 * test does without the fixture, since it has to begin on a thread where COM is not started.
 */
#include "tests/support/TempDir.h"
#include "tools/resgen/sound/SoundWriter.h"

#include <dshow.h>
#include <openal_output.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Half the rate of the music: one second is 44100 frames in the file but 22050 frames in the
// rendered output.
constexpr int kOutputRate = 22050;
constexpr int kMusicRate = 44100;

// A tone of the given length, in the left channel only.
resgen::StereoSamples leftTone(double seconds) {
    resgen::StereoSamples s;
    s.rate = kMusicRate;
    const auto frames = static_cast<size_t>(seconds * kMusicRate);
    // resize zeroes both channels and the loop writes only the even indexes, so the right channel
    // stays silent. One second gives 44100 frames, or 88200 floats.
    s.interleaved.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        s.interleaved[2 * i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 330 * i / kMusicRate));
    return s;
}

// A graph over the loopback output, with the interfaces the music player takes.
class FilterGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openal::useLoopbackOutput(kOutputRate);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&graph)),
                  S_OK);
        ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)), S_OK);
        ASSERT_EQ(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
        ASSERT_EQ(graph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio)), S_OK);
        ASSERT_EQ(graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events)), S_OK);
    }
    void TearDown() override {
        // A failed ASSERT in SetUp skips the test body but still leads here, so some pointers may
        // be null. The interfaces have to go before CoUninitialize, which ends COM for the thread.
        for (IUnknown* u : std::initializer_list<IUnknown*>{events, audio, seeking, control, graph})
            if (u) u->Release();
        CoUninitialize();
    }

    // Loads the file into an ASF reader of the graph and renders its pin.
    HRESULT renderThroughAsfReader(const wchar_t* name) {
        IBaseFilter* reader = nullptr;
        HRESULT hr = CoCreateInstance(CLSID_WMAsfReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      reinterpret_cast<void**>(&reader));
        if (FAILED(hr)) return hr;
        // The graph takes its own reference, so the Release at the end drops only this function's.
        // A failed Load does not take the reader out again: a later call adds another one beside
        // it.
        graph->AddFilter(reader, L"ASF Reader");
        IFileSourceFilter* source = nullptr;
        EXPECT_EQ(reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source)), S_OK);
        hr = source->Load(name, nullptr);
        source->Release();
        if (SUCCEEDED(hr)) {
            IEnumPins* pins = nullptr;
            EXPECT_EQ(reader->EnumPins(&pins), S_OK);
            IPin* pin = nullptr;
            EXPECT_EQ(pins->Next(1, &pin, nullptr), S_OK);
            // The first Next fetched the only pin, so the enumerator is now at its end. The pin
            // from the first call is still held and is released below.
            EXPECT_EQ(pins->Next(1, &pin, nullptr), S_FALSE);
            IPin* other = nullptr;
            // Load alone connects nothing; it is Render that builds the rest of the path from this
            // pin.
            EXPECT_EQ(pin->ConnectedTo(&other), VFW_E_NOT_CONNECTED);
            hr = graph->Render(pin);
            if (SUCCEEDED(hr)) {
                EXPECT_EQ(pin->ConnectedTo(&other), S_OK);
                other->Release();
            }
            pin->Release();
            pins->Release();
        }
        reader->Release();
        return hr;
    }

    // Renders output and pumps the graph until it reports completion; the
    // seconds of output that took, or -1 when it did not complete in limit.
    double playToCompletion(double limit, double* loudness = nullptr) {
        std::vector<int16_t> out(1024 * 2);
        double sum = 0;
        for (int blocks = 0; blocks * 1024.0 / kOutputRate < limit; ++blocks) {
            platform::pumpMediaGraphs();
            LONG code = 0;
            LONG_PTR p1 = 0, p2 = 0;
            if (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
                events->FreeEventParams(code, p1, p2);
                if (code == EC_COMPLETE) {
                    if (loudness) *loudness = std::sqrt(sum / (blocks * 1024.0));
                    return blocks * 1024.0 / kOutputRate;
                }
            }
            platform::openal::renderLoopback(out.data(), 1024);
            for (int i = 0; i < 1024; ++i) sum += double(out[2 * i]) * out[2 * i];
        }
        return -1;
    }

    // Renders the given number of frames and returns the root mean square of the left and right
    // channels. It also moves playback on, so some callers use it only to let time pass. For 22050
    // frames the loop makes 43 blocks of 512 and a last one of 34.
    std::pair<double, double> loudness(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        double l = 0, r = 0;
        // In blocks of 512 frames, the last one only as long as what is left.
        for (int done = 0; done < frames; done += 512) {
            platform::pumpMediaGraphs();
            platform::openal::renderLoopback(out.data() + done * 2, std::min(512, frames - done));
        }
        for (int i = 0; i < frames; ++i) {
            l += double(out[2 * i]) * out[2 * i];
            r += double(out[2 * i + 1]) * out[2 * i + 1];
        }
        return {std::sqrt(l / frames), std::sqrt(r / frames)};
    }

    OAFilterState state() {
        // Starts at a value that is no filter state, so a GetState that wrote nothing could not
        // pass for State_Stopped, which is 0.
        OAFilterState s = -1;
        EXPECT_EQ(control->GetState(500, &s), S_OK);
        return s;
    }

    TempDir dir;
    IGraphBuilder* graph = nullptr;
    IMediaControl* control = nullptr;
    IMediaSeeking* seeking = nullptr;
    IBasicAudio* audio = nullptr;
    IMediaEventEx* events = nullptr;
};

}  // namespace

TEST_F(FilterGraphTest, PlaysAWmaFileThroughTheAsfReaderToItsCompletion) {
    resgen::writeWma(dir.path() / "Music.wma", leftTone(1.0));
    ASSERT_EQ(renderThroughAsfReader(L"data\\..\\MUSIC.WMA"), VFW_E_NOT_FOUND);  // never outside or above
    // The name differs from the written one only in case, so the lookup has to ignore case.
    ASSERT_EQ(renderThroughAsfReader(L"music.WMA"), S_OK);
    LONGLONG duration = 0;
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    // Media times are in units of 100 nanoseconds, so 1e7 of them make one second.
    EXPECT_NEAR(duration / 1e7, 1.0, 0.1);

    LONGLONG zero = 0;
    ASSERT_EQ(seeking->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    ASSERT_EQ(control->Run(), S_OK);
    EXPECT_EQ(state(), State_Running);
    auto [left, right] = loudness(4096);
    EXPECT_GT(left, 1000);
    EXPECT_LT(right, 0.1 * left);  // the music's channels stay as they are

    double heard = 0;
    const double took = playToCompletion(5.0, &heard);
    // The 4096 frames measured above are already played: 4096 / 22050 is 0.19, which leaves about
    // 0.81 seconds.
    EXPECT_NEAR(took, 1.0 - 4096.0 / kOutputRate, 0.2);
    EXPECT_GT(heard, 1000);
    // Completion leaves the graph running at the end, with one event only.
    EXPECT_EQ(state(), State_Running);
    LONG code;
    LONG_PTR p1, p2;
    // With a timeout of 0, E_ABORT means that the event queue is empty.
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    loudness(1024);  // the mixer's last samples
    EXPECT_LT(loudness(2048).first, 5);

    // Seeking back to 0 and running plays it all again.
    ASSERT_EQ(control->Stop(), S_OK);
    // Completion left the place at the end, so without this seek Run would have nothing more to
    // play.
    ASSERT_EQ(seeking->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    LONGLONG position = -1;
    EXPECT_EQ(seeking->GetCurrentPosition(&position), S_OK);
    EXPECT_EQ(position, 0);
    ASSERT_EQ(control->Run(), S_OK);
    EXPECT_NEAR(playToCompletion(5.0), 1.0, 0.2);
}

TEST_F(FilterGraphTest, StopAndPauseHoldThePlaceAndVolumeIsInHundredthsOfADecibel) {
    resgen::writeWma(dir.path() / "music.wma", leftTone(2.0));
    ASSERT_EQ(graph->RenderFile(L"music.wma", nullptr), S_OK);  // plain rendering reads ASF too
    ASSERT_EQ(control->Run(), S_OK);
    const double full = loudness(8192).first;
    ASSERT_GT(full, 1000);
    // Hundredths of a decibel: 10^(-602 / 2000) is 0.5, half the amplitude.
    ASSERT_EQ(audio->put_Volume(-602), S_OK);
    // Thrown away, so that the change of volume is over before the measurement.
    loudness(512);
    EXPECT_NEAR(loudness(4096).first / full, 0.5, 0.05);
    LONG volume = 0;
    EXPECT_EQ(audio->get_Volume(&volume), S_OK);
    EXPECT_EQ(volume, -602);
    // The scale ends at 0, full volume, so a positive value is refused.
    EXPECT_EQ(audio->put_Volume(1), E_INVALIDARG);

    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(state(), State_Stopped);
    LONGLONG before = 0, after = 0;
    seeking->GetCurrentPosition(&before);
    EXPECT_GT(before, 0);
    loudness(512);
    // More than a second of output passes here. Had the graph gone on consuming the file, the
    // position compared below would have moved.
    EXPECT_LT(loudness(22050).first, 5);  // nothing is heard or consumed while stopped
    seeking->GetCurrentPosition(&after);
    EXPECT_EQ(after, before);
    LONG code;
    LONG_PTR p1, p2;
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    ASSERT_EQ(control->Pause(), S_OK);
    EXPECT_EQ(state(), State_Paused);
    ASSERT_EQ(control->Run(), S_OK);
    // The volume is still halved, so this asks only for clear sound. About 1.4 of the 2 seconds
    // were left at the stop.
    EXPECT_GT(loudness(4096).first, 100);
}

TEST_F(FilterGraphTest, RefusesFilesItCannotPlay) {
    dir.write("notes.txt", "not a media file at all");
    dir.write("silence.wav", resgen::waveImage(std::vector<int16_t>(4410), 22050));
    EXPECT_EQ(graph->RenderFile(L"missing.wma", nullptr), VFW_E_NOT_FOUND);
    // An absolute path gets the same answer as a missing file.
    EXPECT_EQ(graph->RenderFile(L"/etc/passwd", nullptr), VFW_E_NOT_FOUND);
    EXPECT_EQ(graph->RenderFile(L"notes.txt", nullptr), VFW_E_UNSUPPORTED_STREAM);
    EXPECT_EQ(renderThroughAsfReader(L"missing.wma"), VFW_E_NOT_FOUND);
    EXPECT_EQ(renderThroughAsfReader(L"silence.wav"), VFW_E_INVALID_FILE_FORMAT);
    // Any other container goes through plain rendering.
    EXPECT_EQ(graph->RenderFile(L"silence.wav", nullptr), S_OK);
    // A graph that already holds a rendered file refuses another, whereas the failed attempts
    // above did not stop it from taking this one.
    EXPECT_EQ(graph->RenderFile(L"silence.wav", nullptr), VFW_E_ALREADY_CONNECTED);
    ASSERT_EQ(control->Run(), S_OK);
    // The file is silent, so only completion can be checked. Being greater than 0 rules out both
    // the -1 of a timeout and a completion before the first block.
    EXPECT_GT(playToCompletion(2.0), 0.0);
}

TEST(ComStartUp, CountsPerThreadAndKeepsTheFirstModel) {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, &object),
              static_cast<HRESULT>(0x800401F0));
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // A refused call does not count as a start, so the two CoUninitialize calls below match the
    // S_OK and the S_FALSE above.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // An interface id given as the class finds no class; the next line has a known class that
    // lacks the interface. The two cases have different error codes.
    EXPECT_EQ(CoCreateInstance(IID_IPin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IPin, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    CoUninitialize();
    CoUninitialize();
}
