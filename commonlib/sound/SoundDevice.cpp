/*
 * Owns the DirectSound object and makes from it the primary buffer settings, the 3D listener and
 * the sounds. initialize() must succeed before the rest is used; without a device the other calls
 * return E_FAIL. create() turns an opened wave into a set of buffers and hands both to a new
 * CSound, which releases the buffers from then on.
 */
#include "commonlib/sound/SoundDevice.h"

#include "commonlib/sound/WaveFile.h"

#include <vector>

namespace QZCommonLib {

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() {
    if (directSound_ != nullptr) directSound_->Release();
}

HRESULT SoundDevice::initialize(HWND window, DWORD level) {
    // A second call starts over with a new device, so the old reference is given up first.
    if (directSound_ != nullptr) {
        directSound_->Release();
        directSound_ = nullptr;
    }
    HRESULT hr = DirectSoundCreate8(nullptr, &directSound_, nullptr);
    if (FAILED(hr)) return hr;
    return directSound_->SetCooperativeLevel(window, level);
}

HRESULT SoundDevice::setPrimaryBufferFormat(DWORD channels, DWORD frequency, DWORD bits) {
    if (directSound_ == nullptr) return E_FAIL;
    // The buffer size and format pointer stay zero, as DirectSound requires when describing a
    // primary buffer; the format is set by SetFormat() afterwards.
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = directSound_->CreateSoundBuffer(&description, &primary, nullptr);
    if (FAILED(hr)) return hr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = frequency;
    format.wBitsPerSample = static_cast<WORD>(bits);
    // 16 bits and 2 channels give 16 / 8 * 2 = 4 bytes per frame, and at 22050 Hz 88200 bytes per
    // second.
    format.nBlockAlign = static_cast<WORD>(format.wBitsPerSample / 8 * format.nChannels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    hr = primary->SetFormat(&format);
    primary->Release();
    return hr;
}

HRESULT SoundDevice::get3DListenerInterface(IDirectSound3DListener** listener) {
    if (listener == nullptr) return E_INVALIDARG;
    *listener = nullptr;
    if (directSound_ == nullptr) return E_FAIL;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = directSound_->CreateSoundBuffer(&description, &primary, nullptr);
    if (FAILED(hr)) return hr;
    hr = primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(listener));
    // The listener holds its own reference, so the buffer used to reach it can be released here.
    primary->Release();
    return hr;
}

// The caller's sound is dropped first, so after a failure it is null and not the previous one. The
// wave is taken by value and is gone for the caller whether this succeeds or not.
HRESULT SoundDevice::create(std::unique_ptr<CSound>& sound, std::unique_ptr<WaveFile> wave, DWORD flags,
                            const GUID& algorithm3D, DWORD buffers) {
    sound.reset();
    if (directSound_ == nullptr) return E_FAIL;
    if (!wave || buffers == 0 || wave->getFormat() == nullptr) return E_INVALIDARG;
    wave->resetFile();

    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = flags;
    description.dwBufferBytes = wave->getSize();
    description.lpwfxFormat = const_cast<WAVEFORMATEX*>(wave->getFormat());
    description.guid3DAlgorithm = algorithm3D;

    // Starting from null lets freeAll() run after a failure at any index: if buffer 2 of 4 fails,
    // 0 and 1 are released and the rest skipped.
    std::vector<IDirectSoundBuffer*> made(buffers, nullptr);
    auto freeAll = [&made] {
        for (IDirectSoundBuffer* b : made)
            if (b != nullptr) b->Release();
    };
    const HRESULT first = directSound_->CreateSoundBuffer(&description, &made[0], nullptr);
    if (FAILED(first)) {
        freeAll();
        return first;
    }
    for (DWORD i = 1; i < buffers; ++i) {
        const HRESULT hr = (flags & DSBCAPS_CTRLFX) != 0
                               ? directSound_->CreateSoundBuffer(&description, &made[i], nullptr)
                               : directSound_->DuplicateSoundBuffer(made[0], &made[i]);
        if (FAILED(hr)) {
            freeAll();
            return hr;
        }
    }
    // getSize() is evaluated before make_unique is entered, and the wave is moved only inside it,
    // so the size is read while wave still holds the file.
    sound = std::make_unique<CSound>(std::move(made), wave->getSize(), std::move(wave), flags);
    // Not replaced by S_OK: SoundEffect::load() looks for DS_NO_VIRTUALIZATION here, which FAILED
    // does not catch.
    return first;
}

}  // namespace QZCommonLib
