// One sound of the bank: copies of a wave in DirectSound buffers, so that the
// same sound can play several times at once.
#pragma once

#include <dsound.h>

#include <memory>
#include <vector>

namespace QZCommonLib {

class WaveFile;

class CSound {
public:
    // Takes the buffers (one reference each) and the wave, and fills buffer 0
    // from the wave (its duplicates share those bytes).
    CSound(std::vector<IDirectSoundBuffer*> buffers, DWORD bufferSize, std::unique_ptr<WaveFile> wave,
           DWORD creationFlags);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Plays a free buffer (or restarts a random one when all play): frequency
    // -1 keeps the buffer's rate; the frequency and pan are set only when the
    // buffers were made with their control.
    HRESULT play(DWORD priority, DWORD flags, LONG frequency, LONG pan);
    // Plays a free buffer placed with the parameters, its rate moved by the
    // offset when the buffers have frequency control.
    HRESULT play3D(const DS3DBUFFER& parameters, DWORD priority, DWORD flags, LONG frequencyOffset);
    HRESULT stop();
    // Rewinds every buffer to position 0.
    HRESULT reset();
    bool isSoundPlaying();
    HRESULT setVolume(LONG volume);
    // The 3D interface of buffer index (E_INVALIDARG out of range); the
    // caller releases it.
    HRESULT get3DBufferInterface(DWORD index, IDirectSound3DBuffer** buffer);

private:
    IDirectSoundBuffer* getFreeBuffer();
    HRESULT restoreBuffer(IDirectSoundBuffer* buffer, bool* wasRestored);
    HRESULT fillBufferWithSound(IDirectSoundBuffer* buffer, bool repeatWaveIfBufferLarger);
    // The buffer to play next, restored and refilled when it was lost.
    IDirectSoundBuffer* prepareFreeBuffer(HRESULT& hr);

    std::vector<IDirectSoundBuffer*> buffers_;
    DWORD bufferSize_;
    std::unique_ptr<WaveFile> wave_;
    DWORD numBuffers_;
    DWORD creationFlags_;
};

}  // namespace QZCommonLib
