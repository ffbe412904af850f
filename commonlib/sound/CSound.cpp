/*
 * Plays one sound through a set of DirectSound buffers, so that it can overlap itself. The first
 * buffer is filled from the wave at construction, and the wave stays open afterwards because a
 * lost buffer has to be filled from it again. Both play calls go through prepareFreeBuffer(),
 * which picks a buffer, restores and refills it if needed and rewinds it; they then set its
 * parameters and start it. Stopping, rewinding and volume are applied to the whole set.
 */
#include "commonlib/sound/CSound.h"

#include "commonlib/sound/WaveFile.h"

#include <cstdlib>
#include <cstring>

namespace QZCommonLib {

// buffers_ is declared before numBuffers_ and so is initialized first: the count is taken from the
// member, not from the emptied argument.
CSound::CSound(std::vector<IDirectSoundBuffer*> buffers, DWORD bufferSize, std::unique_ptr<WaveFile> wave,
               DWORD creationFlags)
    : buffers_(std::move(buffers)),
      bufferSize_(bufferSize),
      wave_(std::move(wave)),
      numBuffers_(static_cast<DWORD>(buffers_.size())),
      creationFlags_(creationFlags) {
    if (!buffers_.empty()) fillBufferWithSound(buffers_[0], false);
}

CSound::~CSound() {
    for (IDirectSoundBuffer* buffer : buffers_)
        if (buffer != nullptr) buffer->Release();
    if (wave_) wave_->close();
}

HRESULT CSound::restoreBuffer(IDirectSoundBuffer* buffer, bool* wasRestored) {
    if (wasRestored != nullptr) *wasRestored = false;
    if (buffer == nullptr) return E_INVALIDARG;
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    // Restore() brings back the memory but not the samples, so wasRestored tells the caller that
    // the wave must be written again.
    if (status & DSBSTATUS_BUFFERLOST) {
        // The application may not have the focus yet: try until it gives in.
        do {
            hr = buffer->Restore();
            if (hr == DSERR_BUFFERLOST) Sleep(10);
        } while (hr == DSERR_BUFFERLOST);
        if (wasRestored != nullptr) *wasRestored = true;
    }
    return S_OK;
}

HRESULT CSound::fillBufferWithSound(IDirectSoundBuffer* buffer, bool repeatWaveIfBufferLarger) {
    if (buffer == nullptr || !wave_) return E_INVALIDARG;
    HRESULT hr = restoreBuffer(buffer, nullptr);
    if (FAILED(hr)) return hr;
    void* locked = nullptr;
    DWORD lockedSize = 0;
    hr = buffer->Lock(0, bufferSize_, &locked, &lockedSize, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    auto* bytes = static_cast<BYTE*>(locked);

    // The wave may have been read to its end by an earlier fill, so reading starts again from the
    // data chunk.
    wave_->resetFile();
    DWORD read = 0;
    hr = wave_->read(bytes, lockedSize, &read);
    if (SUCCEEDED(hr) && read < lockedSize) {
        // With 1000 bytes locked and 600 read, the last 400 become silence; an empty wave takes
        // this path too, since repeating it would add nothing.
        if (!repeatWaveIfBufferLarger || read == 0) {
            const WAVEFORMATEX* format = wave_->getFormat();
            // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit samples are signed and
            // rest at 0.
            const BYTE silence = format != nullptr && format->wBitsPerSample == 8 ? 0x80 : 0;
            std::memset(bytes + read, silence, lockedSize - read);
        } else {
            DWORD filled = read;
            // A 400-byte wave in 1000 locked bytes is read as 400, 400 and 200. A read of 0 bytes
            // ends the loop, which could otherwise not advance.
            while (filled < lockedSize && SUCCEEDED(hr)) {
                wave_->resetFile();
                hr = wave_->read(bytes + filled, lockedSize - filled, &read);
                if (read == 0) break;
                filled += read;
            }
        }
    }
    buffer->Unlock(locked, lockedSize, nullptr, 0);
    return hr;
}

IDirectSoundBuffer* CSound::getFreeBuffer() {
    if (buffers_.empty()) return nullptr;
    for (IDirectSoundBuffer* buffer : buffers_) {
        DWORD status = 0;
        if (buffer != nullptr && SUCCEEDED(buffer->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING))
            return buffer;
    }
    // With every buffer busy one is cut short: a rand() of 10 with 4 buffers takes buffer 2. The
    // early return for an empty set keeps the divisor above 0.
    return buffers_[static_cast<size_t>(std::rand()) % numBuffers_];
}

IDirectSoundBuffer* CSound::prepareFreeBuffer(HRESULT& hr) {
    IDirectSoundBuffer* buffer = getFreeBuffer();
    if (buffer == nullptr) {
        hr = E_FAIL;
        return nullptr;
    }
    bool restored = false;
    hr = restoreBuffer(buffer, &restored);
    if (SUCCEEDED(hr) && restored) hr = fillBufferWithSound(buffer, false);
    // A buffer picked while it plays starts again from the beginning; a free
    // one is there already.
    if (SUCCEEDED(hr)) hr = buffer->SetCurrentPosition(0);
    return SUCCEEDED(hr) ? buffer : nullptr;
}

HRESULT CSound::play(DWORD priority, DWORD flags, LONG frequency, LONG pan) {
    HRESULT hr;
    IDirectSoundBuffer* buffer = prepareFreeBuffer(hr);
    if (buffer == nullptr) return hr;
    // Sounds made by SoundEffect::load() have neither frequency nor pan control, so both settings
    // are skipped for them.
    if (frequency != -1 && (creationFlags_ & DSBCAPS_CTRLFREQUENCY)) buffer->SetFrequency(static_cast<DWORD>(frequency));
    if (creationFlags_ & DSBCAPS_CTRLPAN) buffer->SetPan(pan);
    return buffer->Play(0, priority, flags);
}

HRESULT CSound::play3D(const DS3DBUFFER& parameters, DWORD priority, DWORD flags, LONG frequencyOffset) {
    HRESULT hr;
    IDirectSoundBuffer* buffer = prepareFreeBuffer(hr);
    if (buffer == nullptr) return hr;
    if (creationFlags_ & DSBCAPS_CTRLFREQUENCY) {
        DWORD frequency = 0;
        // The offset is added to the rate the buffer has now: 22050 with an offset of -50 becomes
        // 22000.
        if (SUCCEEDED(buffer->GetFrequency(&frequency)))
            buffer->SetFrequency(static_cast<DWORD>(static_cast<LONG>(frequency) + frequencyOffset));
    }
    IDirectSound3DBuffer* buffer3D = nullptr;
    hr = buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3D));
    if (FAILED(hr)) return hr;
    // DS3D_IMMEDIATE applies the placement at once instead of deferring it, so the sound already
    // starts at its new position.
    hr = buffer3D->SetAllParameters(&parameters, DS3D_IMMEDIATE);
    buffer3D->Release();
    if (FAILED(hr)) return hr;
    return buffer->Play(0, priority, flags);
}

HRESULT CSound::stop() {
    HRESULT hr = S_OK;
    // S_OK is 0 and a failure has the top bit set, so one failing buffer makes the combined result
    // fail. Two different failures can merge into a code that is neither, so test it only with
    // FAILED.
    for (IDirectSoundBuffer* buffer : buffers_) hr |= buffer->Stop();
    return hr;
}

// Does not stop anything; Stop() keeps the play position, so callers that want silence and a fresh
// start call stop() first, then this.
HRESULT CSound::reset() {
    HRESULT hr = S_OK;
    for (IDirectSoundBuffer* buffer : buffers_) hr |= buffer->SetCurrentPosition(0);
    return hr;
}

bool CSound::isSoundPlaying() {
    for (IDirectSoundBuffer* buffer : buffers_) {
        DWORD status = 0;
        if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return true;
    }
    return false;
}

HRESULT CSound::setVolume(LONG volume) {
    HRESULT hr = S_OK;
    for (IDirectSoundBuffer* buffer : buffers_) hr |= buffer->SetVolume(volume);
    return hr;
}

HRESULT CSound::get3DBufferInterface(DWORD index, IDirectSound3DBuffer** buffer) {
    if (buffer == nullptr) return E_INVALIDARG;
    *buffer = nullptr;
    if (index >= numBuffers_) return E_INVALIDARG;
    // QueryInterface adds a reference of its own, which is separate from the one the destructor
    // releases.
    return buffers_[index]->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(buffer));
}

}  // namespace QZCommonLib
