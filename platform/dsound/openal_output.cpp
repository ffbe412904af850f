// The shared OpenAL output: alcOpenDevice (or alcLoopbackOpenDeviceSOFT),
// alcCreateContext, alcMakeContextCurrent; alcResetDeviceSOFT for the rate.
#include "openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdio>
#include <mutex>

namespace platform::openal {
namespace {

// Opens one OpenAL device and context for the whole process and closes them when the last user
// leaves. acquireOutput and releaseOutput keep the user count, and open does the ALC work for the
// first user. The state sits in one Output whose mutex each public function takes first, so the
// helpers that receive it run with the lock already held. A null device means that the output is
// closed or silent.
struct Output {
    std::mutex mutex;
    int users = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Kind of the device last asked for; loopbackHertz may change while that one stays open, so
    // the two can disagree.
    bool loopback = false;
    int loopbackHertz = 0;  // non-zero: outputs open as loopback devices
    bool reportedSilence = false;
};

Output& output() {
    static Output instance;
    return instance;
}

// Room for the longest list: 4 entries for HRTF and sources, 2 for the rate, 4 for the loopback
// format and the closing 0 make 11.
constexpr int kAttributes = 11;

LPALCLOOPBACKOPENDEVICESOFT loopbackOpen() {
    return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

// Attributes of a context: the rate, no HRTF (plain stereo panning), room for
// a source per sound buffer, and for a loopback device the format it renders.
void contextAttributes(ALCint (&attributes)[kAttributes], int hertz, bool loopback) {
    int n = 0;
    attributes[n++] = ALC_HRTF_SOFT;
    attributes[n++] = ALC_FALSE;
    attributes[n++] = ALC_MONO_SOURCES;
    attributes[n++] = 4096;
    if (hertz > 0) {
        attributes[n++] = ALC_FREQUENCY;
        attributes[n++] = hertz;
    }
    if (loopback) {
        attributes[n++] = ALC_FORMAT_CHANNELS_SOFT;
        attributes[n++] = ALC_STEREO_SOFT;
        attributes[n++] = ALC_FORMAT_TYPE_SOFT;
        attributes[n++] = ALC_SHORT_SOFT;
    }
    attributes[n] = 0;
}

void reportSilence(Output& out, const char* reason) {
    if (out.reportedSilence) return;
    out.reportedSilence = true;
    std::fprintf(stderr, "sound: %s; running without sound\n", reason);
}

bool open(Output& out) {
    out.loopback = out.loopbackHertz > 0;
    if (out.loopback) {
        auto openLoopback = loopbackOpen();
        out.device = openLoopback ? openLoopback(nullptr) : nullptr;
    } else {
        out.device = alcOpenDevice(nullptr);
    }
    if (out.device == nullptr) {
        reportSilence(out, "no audio device opens");
        return false;
    }
    ALCint attributes[kAttributes];
    contextAttributes(attributes, out.loopbackHertz, out.loopback);
    out.context = alcCreateContext(out.device, attributes);
    // Either failure undoes the whole opening, so device and context are afterwards both set or
    // both null.
    if (out.context == nullptr || alcMakeContextCurrent(out.context) != ALC_TRUE) {
        if (out.context) alcDestroyContext(out.context);
        alcCloseDevice(out.device);
        out.context = nullptr;
        out.device = nullptr;
        reportSilence(out, "the audio device gives no OpenAL context");
        return false;
    }
    return true;
}

}  // namespace

bool acquireOutput() {
    Output& out = output();
    std::lock_guard lock(out.mutex);
    // The user counts even when opening fails: later callers then get false without another try
    // until releases bring the count back to 0.
    if (out.users++ > 0) return out.context != nullptr;
    return open(out);
}

void releaseOutput() {
    Output& out = output();
    std::lock_guard lock(out.mutex);
    // A release without a user is ignored, which keeps the count from going below 0.
    if (out.users == 0 || --out.users > 0) return;
    if (out.context) {
        // The order matters: a context is detached before it is destroyed, and a device closes
        // only once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(out.context);
        alcCloseDevice(out.device);
    }
    out.context = nullptr;
    out.device = nullptr;
}

bool setOutputFrequency(int hertz) {
    Output& out = output();
    std::lock_guard lock(out.mutex);
    if (out.device == nullptr) return false;
    auto reset = reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(out.device, "alcResetDeviceSOFT"));
    if (reset == nullptr) return false;
    ALCint attributes[kAttributes];
    // The reset gets the full list again, so the HRTF, source and loopback format settings are the
    // same as at opening.
    contextAttributes(attributes, hertz, out.loopback);
    return reset(out.device, attributes) == ALC_TRUE;
}

int outputFrequency() {
    Output& out = output();
    std::lock_guard lock(out.mutex);
    if (out.device == nullptr) return 0;
    ALCint hertz = 0;
    alcGetIntegerv(out.device, ALC_FREQUENCY, 1, &hertz);
    return hertz;
}

void useLoopbackOutput(int hertz) {
    Output& out = output();
    std::lock_guard lock(out.mutex);
    out.loopbackHertz = hertz;
}

bool renderLoopback(int16_t* frames, int count) {
    Output& out = output();
    std::lock_guard lock(out.mutex);
    if (out.device == nullptr || !out.loopback) return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(out.device, "alcRenderSamplesSOFT"));
    if (render == nullptr) return false;
    // Frames are stereo: a count of 480 writes 960 values to the buffer.
    render(out.device, frames, count);
    return true;
}

}  // namespace platform::openal
