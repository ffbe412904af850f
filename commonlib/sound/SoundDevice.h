// The DirectSound 8 device of the sound bank.
#pragma once

#include "commonlib/sound/CSound.h"

#include <dsound.h>

#include <memory>

namespace QZCommonLib {

class WaveFile;

class SoundDevice {
public:
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // DirectSound 8 on the default device with the cooperative level on the window.
    HRESULT initialize(HWND window, DWORD level);
    // PCM with the given channels, rate and bits on the primary buffer.
    HRESULT setPrimaryBufferFormat(DWORD channels, DWORD frequency, DWORD bits);
    // The 3D listener of a primary buffer made with 3D control; the caller
    // releases it.
    HRESULT get3DListenerInterface(IDirectSound3DListener** listener);

    // A sound of buffers copies of the wave (which it then owns): the first
    // buffer made from a description of the wave, the others duplicates of
    // it (separate buffers of the same description when the flags ask for
    // effects, which cannot be duplicated). E_INVALIDARG without a wave or
    // with 0 buffers; a failure returns its code and keeps no buffer. The
    // success code of the first buffer (DS_NO_VIRTUALIZATION) is returned.
    HRESULT create(std::unique_ptr<CSound>& sound, std::unique_ptr<WaveFile> wave, DWORD flags,
                   const GUID& algorithm3D, DWORD buffers);

private:
    IDirectSound8* directSound_ = nullptr;
};

}  // namespace QZCommonLib
