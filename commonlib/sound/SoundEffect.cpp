/*
 * Keeps the loaded sounds by index and plays them flat or placed in 3D. load() reads a file into a
 * WaveFile, has SoundDevice make the buffers and stores the sound, its 3D interface and its 3D
 * parameters under one index. play3D() copies those parameters, moves the position into the
 * listener's view and passes them to the sound. The listener view and the current bank are shared
 * by the whole program, and the operations take the same lock.
 */
#include "commonlib/sound/SoundEffect.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/resources/ArcStream.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/sound/SoundVolume.h"
#include "commonlib/sound/WaveFile.h"

#include <cp932.h>

#include <stdexcept>

namespace QZCommonLib {
namespace {

constexpr uint32_t kLargestFile = 104857600;  // 100 MiB
constexpr float kMinimumDistance = 50.0f;
constexpr float kMaximumDistance = 1000.0f;

SoundEffect* bank = nullptr;

// Shows the failure box on the window, ends its dialog and throws.
[[noreturn]] void failConstruction(HWND window, const char* utf8Text) {
    const std::string text = platform::utf8ToCp932(utf8Text);
    MessageBoxA(window, text.c_str(), "Tavrenok", MB_ICONERROR);
    EndDialog(window, 3);
    throw std::runtime_error(text + ":SoundEffect#SoundEffect(HWND hWindow)");
}

}  // namespace

std::optional<D3DXMATRIX> SoundEffect::listenerView_;

// Created on first use. It has to be recursive: SoundResourceMap::getSoundId() holds it while
// calling applicationBank() and load(), which take it again.
const CriticalSection& SoundEffect::lock() {
    static CriticalSection section;
    return section;
}

SoundEffect* SoundEffect::applicationBank() {
    CriticalSection::Guard guard(lock());
    return bank;
}

SoundEffect::SoundEffect(HWND window) : device_(std::make_unique<SoundDevice>()) {
    CriticalSection::Guard guard(lock());
    if (FAILED(device_->initialize(window, DSSCL_PRIORITY)) ||
        FAILED(device_->setPrimaryBufferFormat(2, 22050, 16)) ||
        FAILED(device_->get3DListenerInterface(&listener_)))
        failConstruction(window, "Direct Soundの初期化に失敗した");
    listenerParameters_.dwSize = sizeof(DS3DLISTENER);
    if (FAILED(listener_->GetAllParameters(&listenerParameters_))) {
        // A constructor that throws never runs the destructor, so the listener is released by
        // hand; device_ is a finished member and cleans up itself.
        listener_->Release();
        failConstruction(window, "リスナーパラメータの取得に失敗した");
    }
    // Set last, so a bank whose construction failed is never published.
    bank = this;
}

SoundEffect::~SoundEffect() {
    CriticalSection::Guard guard(lock());
    // A newer bank may have taken the place; only the current one clears it.
    if (bank == this) bank = nullptr;
    // The 3D interfaces go before their sounds, and the device goes last, after the buffers and
    // the listener made from it.
    for (IDirectSound3DBuffer* buffer : buffers3D_) buffer->Release();
    for (auto& sound : sounds_) {
        sound->stop();
        sound->reset();
    }
    sounds_.clear();
    if (listener_ != nullptr) listener_->Release();
    device_.reset();
}

int SoundEffect::load(const std::string& fileName, int buffers) {
    CriticalSection::Guard guard(lock());
    // A known name returns at once, so the buffer count of a later call has no effect.
    if (auto known = names_.find(fileName); known != names_.end()) return known->second;

    iweakstream stream(fileName, std::ios::in | std::ios::binary);
    if (stream.fail()) throw std::runtime_error("File not found:" + fileName);
    const uint32_t size = stream.size();
    if (size > kLargestFile) throw std::runtime_error("File too large.");

    auto wave = std::make_unique<WaveFile>();
    const WAVEFORMATEX* format = nullptr;
    if (SUCCEEDED(wave->openFromStream(stream, size))) format = wave->getFormat();
    if (format == nullptr) throw std::runtime_error("Invalid wave file format.");
    // DirectSound's 3D control accepts only mono buffers. These checks come before create()
    // because format points into the wave, which is moved away there.
    if (format->nChannels > 1) throw std::runtime_error("Wave file must be mono for 3D control.");
    if (format->wFormatTag != WAVE_FORMAT_PCM) throw std::runtime_error("Wave file must be PCM for 3D control.");

    std::unique_ptr<CSound> sound;
    const HRESULT hr = device_->create(
        sound, std::move(wave),
        DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE | DSBCAPS_MUTE3DATMAXDISTANCE,
        DS3DALG_NO_VIRTUALIZATION, static_cast<DWORD>(std::max(buffers, 0)));
    // This is a success code, so it needs its own test beside FAILED. The sound already made is
    // freed by the throw.
    if (hr == DS_NO_VIRTUALIZATION)
        throw std::runtime_error("The 3D virtualization algorithm requested is not supported under this operating system.");
    if (FAILED(hr)) throw std::runtime_error("Could not create sound buffer.");

    IDirectSound3DBuffer* buffer3D = nullptr;
    if (FAILED(sound->get3DBufferInterface(0, &buffer3D))) throw std::runtime_error("Could not get 3D buffer.");
    DS3DBUFFER parameters{};
    parameters.dwSize = sizeof(DS3DBUFFER);
    buffer3D->GetAllParameters(&parameters);
    // Positions are then taken relative to the listener, which is why play3D() converts them with
    // the view matrix.
    parameters.dwMode = DS3DMODE_HEADRELATIVE;
    buffer3D->SetAllParameters(&parameters, DS3D_IMMEDIATE);

    // The three vectors grow together, so one index fits them all. A load that threw earlier has
    // stored nothing.
    const int index = static_cast<int>(sounds_.size());
    sound->setVolume(volume_);
    sounds_.push_back(std::move(sound));
    buffers3D_.push_back(buffer3D);
    parameters3D_.push_back(parameters);
    names_[fileName] = index;
    return index;
}

void SoundEffect::play(int index) {
    CriticalSection::Guard guard(lock());
    if (index < 0 || static_cast<size_t>(index) >= sounds_.size()) return;
    sounds_[static_cast<size_t>(index)]->play(0, 0, -1, 0);
}

void SoundEffect::play3D(int index, const D3DXVECTOR3& position) {
    CriticalSection::Guard guard(lock());
    if (index < 0 || static_cast<size_t>(index) >= sounds_.size()) return;
    // A copy: the stored parameters are not changed by playing, and without a listener view the
    // position is the one stored by load().
    DS3DBUFFER parameters = parameters3D_[static_cast<size_t>(index)];
    parameters.flMinDistance = kMinimumDistance;
    // Full volume up to 50 units, fading beyond; DSBCAPS_MUTE3DATMAXDISTANCE from load() makes it
    // silent past 1000.
    parameters.flMaxDistance = kMaximumDistance;
    if (listenerView_) {
        // Head-relative: the listener at the origin looking down +z.
        D3DXVECTOR3 seen;
        // With a view that only adds 10 to z, a source at the world origin becomes (0, 0, 10):
        // straight ahead, 10 units away.
        D3DXVec3TransformCoord(&seen, &position, &*listenerView_);
        parameters.vPosition = seen;
    }
    sounds_[static_cast<size_t>(index)]->play3D(parameters, 0, 0, 0);
}

void SoundEffect::stopAll() {
    CriticalSection::Guard guard(lock());
    listenerView_.reset();
    for (auto& sound : sounds_) {
        if (sound->isSoundPlaying()) {
            sound->stop();
            sound->reset();
        }
    }
}

void SoundEffect::setVolume(int percent) {
    CriticalSection::Guard guard(lock());
    // Remembered because load() applies it to sounds added later; 50 percent is stored as -602.
    volume_ = volumeFromPercent(percent);
    for (auto& sound : sounds_) sound->setVolume(volume_);
}

void SoundEffect::setListener(const AbstractCamera* camera) {
    CriticalSection::Guard guard(lock());
    if (camera != nullptr)
        listenerView_ = camera->getViewMatrix();
    else
        listenerView_.reset();
}

}  // namespace QZCommonLib
