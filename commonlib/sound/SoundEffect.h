// The sound bank: short WAV sounds loaded once into DirectSound buffers and
// played, most of them placed in 3D relative to a listener's view.
//
// The bank is used at once by the main thread (window sounds, the listener)
// and the battle logic thread (fire and hit sounds): every operation, and
// SoundResourceMap's lookups, run under one recursive lock.
#pragma once

#include "commonlib/sound/CSound.h"
#include "commonlib/sound/SoundDevice.h"

#include <d3dx9math.h>
#include <dsound.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QZCommonLib {

class AbstractCamera;
class CriticalSection;

class SoundEffect {
public:
    // Opens DirectSound on the window with a 22050 Hz 16-bit stereo primary
    // buffer and its 3D listener. On failure shows an error box, ends the
    // window's dialog with 3 and throws std::runtime_error. One per
    // application: the newest bank is the one SoundResourceMap loads into.
    explicit SoundEffect(HWND window);
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    // Loads a mono PCM WAV file (through the packs, else the loose file) into
    // a sound of n buffers and returns its index; a name loaded before gives
    // its index again. Throws std::runtime_error with the reason.
    int load(const std::string& fileName, int buffers);
    // Plays the sound once where it was last placed (window and menu sounds).
    void play(int index);
    // Plays the sound at a world position seen from the listener's view;
    // without a listener at the position it was last given.
    void play3D(int index, const D3DXVECTOR3& position);
    // Clears the listener; stops and rewinds every sound.
    void stopAll();
    // Volume of every sound, also of those loaded later (percent, see
    // volumeFromPercent).
    void setVolume(int percent);
    // In hundredths of a decibel, as set last.
    LONG getVolume() const { return volume_; }

    // The camera whose view places 3D sounds (the battle scenes set it every
    // frame on the main thread). The bank keeps a copy of its view matrix,
    // so play3D on the logic thread never reads a camera that moves or is
    // gone. Null clears it.
    static void setListener(const AbstractCamera* camera);

    // The bank of the application, null while there is none.
    static SoundEffect* applicationBank();
    // The lock of every bank operation (recursive).
    static const CriticalSection& lock();

private:
    std::unique_ptr<SoundDevice> device_;
    IDirectSound3DListener* listener_ = nullptr;
    DS3DLISTENER listenerParameters_{};
    std::map<std::string, int> names_;
    std::vector<std::unique_ptr<CSound>> sounds_;
    std::vector<IDirectSound3DBuffer*> buffers3D_;
    std::vector<DS3DBUFFER> parameters3D_;
    LONG volume_ = 0;

    static std::optional<D3DXMATRIX> listenerView_;
};

}  // namespace QZCommonLib
