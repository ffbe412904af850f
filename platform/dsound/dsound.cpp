// DirectSound over OpenAL: a secondary buffer is an OpenAL source (alGenSources,
// made at its first Play) over an OpenAL buffer (alBufferData) that holds the
// bytes it shares with its duplicates. Direct3D's left-handed positions become
// OpenAL's right-handed ones by negating z; the listener stays at OpenAL's
// default (origin, facing -z), which is DirectSound's default listener.
#include "dsound.h"

#include "openal_output.h"

#include <com_object.h>

#include <AL/al.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The control flags a secondary buffer remembers; CreateSoundBuffer masks off the rest, apart from
// DSBCAPS_MUTE3DATMAXDISTANCE.
constexpr DWORD kSecondaryControls =
    DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Accepts what alFormat can map. nBlockAlign must match the other fields, for example 2 * 16 / 8 =
// 4, so it is never 0 when SetCurrentPosition divides by it.
bool validPcm(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Hundredths of a decibel to an amplitude factor; the minimum is silence.
float gainOf(LONG volume) {
    // The formula alone would still give 0.00001 at -10000, so the minimum is cut to exactly 0.
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    // 2000 units are a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// What a buffer has before its first SetAllParameters. The empty braces zero position and
// velocity, which puts it at the listener.
DS3DBUFFER default3DParameters() {
    DS3DBUFFER p{};
    p.dwSize = sizeof(DS3DBUFFER);
    p.dwInsideConeAngle = DS3D_DEFAULTCONEANGLE;
    p.dwOutsideConeAngle = DS3D_DEFAULTCONEANGLE;
    p.vConeOrientation = {0.0f, 0.0f, 1.0f};
    p.lConeOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME;
    p.flMinDistance = DS3D_DEFAULTMINDISTANCE;
    p.flMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    p.dwMode = DS3DMODE_NORMAL;
    return p;
}

// The sound bytes of a buffer and its duplicates, with their OpenAL copy.
// OpenAL will not refill a buffer a source holds, so a new upload takes a new
// OpenAL buffer; sources take it at their next Play. Every OpenAL buffer is
// freed with the last of the DirectSound buffers (after their sources).
class SoundData {
public:
    // format_ is declared before bytes_, so silence() can already read it here. bytes_ is not
    // resized afterwards, which keeps the pointers Lock hands out valid.
    SoundData(const WAVEFORMATEX& format, DWORD bytes, bool audible) : format_(format), bytes_(bytes, silence()) {
        if (audible) upload();
    }
    // Runs when the last SecondaryBuffer sharing the data lets go. Each has deleted its source by
    // then, because OpenAL refuses to delete a buffer still attached to one.
    ~SoundData() {
        for (ALuint b : alBuffers_) alDeleteBuffers(1, &b);
    }
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    const WAVEFORMATEX& format() const { return format_; }
    std::vector<BYTE>& bytes() { return bytes_; }
    // The OpenAL buffer with the latest bytes (0 when silent).
    ALuint current() const { return alBuffers_.empty() ? 0 : alBuffers_.back(); }

    // Tries to refill the latest OpenAL buffer in place and adds a new one when that is refused.
    // Older buffers stay in the list because sources may still hold them.
    void upload() {
        ALuint buffer = current();
        if (buffer != 0) {
            // Clears any earlier error, so that the check below judges only this alBufferData.
            alGetError();
            alBufferData(buffer, alFormat(), bytes_.data(), static_cast<ALsizei>(bytes_.size()),
                         static_cast<ALsizei>(format_.nSamplesPerSec));
            if (alGetError() == AL_NO_ERROR) return;
        }
        alGenBuffers(1, &buffer);
        alBufferData(buffer, alFormat(), bytes_.data(), static_cast<ALsizei>(bytes_.size()),
                     static_cast<ALsizei>(format_.nSamplesPerSec));
        alBuffers_.push_back(buffer);
    }

private:
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit PCM is signed and silent at 0.
    BYTE silence() const { return format_.wBitsPerSample == 8 ? 0x80 : 0; }
    ALenum alFormat() const {
        if (format_.nChannels == 1) return format_.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        return format_.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    }

    WAVEFORMATEX format_;
    std::vector<BYTE> bytes_;
    std::vector<ALuint> alBuffers_;
};

// A buffer call that a primary or secondary buffer does not answer.
constexpr HRESULT kNotForThisBuffer = DSERR_INVALIDCALL;

// Stands for the output itself and holds no sound: it reports playing at all times, accepts Play
// and Stop without effect and refuses access to bytes. Only SetFormat reaches the output. Its
// reference to the DirectSound object keeps the output held while the buffer lives.
class PrimaryBuffer final : public platform::ComObject<IDirectSoundBuffer, IDirectSound3DListener> {
public:
    PrimaryBuffer(IDirectSound8* owner, DWORD flags) : owner_(owner), flags_(flags) { owner_->AddRef(); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDirectSoundBuffer)
            return give<IDirectSoundBuffer>(this, object);
        if (iid == IID_IDirectSound3DListener && (flags_ & DSBCAPS_CTRL3D))
            return give<IDirectSound3DListener>(this, object);
        return E_NOINTERFACE;
    }

    HRESULT GetStatus(LPDWORD status) override {
        if (status == nullptr) return DSERR_INVALIDPARAM;
        *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
        return DS_OK;
    }
    HRESULT GetFrequency(LPDWORD) override { return kNotForThisBuffer; }
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override { return kNotForThisBuffer; }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return kNotForThisBuffer; }
    HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT SetCurrentPosition(DWORD) override { return kNotForThisBuffer; }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Restore() override { return DS_OK; }

    // The listener never moves: at the origin, facing +z with +y up.
    HRESULT GetAllParameters(LPDS3DLISTENER p) override {
        if (p == nullptr || p->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
        *p = DS3DLISTENER{sizeof(DS3DLISTENER), {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.0f, 1.0f, 1.0f};
        return DS_OK;
    }

private:
    ~PrimaryBuffer() override { owner_->Release(); }

    IDirectSound8* owner_;
    DWORD flags_;
};

// One playable sound. Settings are kept in fields and sent to an OpenAL source once Play has made
// one, so the setters work before that. The bytes sit in a SoundData shared with duplicates, while
// source, position, volume, pan and frequency belong to each buffer. Without an audio output
// source_ stays 0 and the buffer makes no OpenAL call.
class SecondaryBuffer final : public platform::ComObject<IDirectSoundBuffer, IDirectSound3DBuffer> {
public:
    SecondaryBuffer(IDirectSound8* owner, DWORD flags, std::shared_ptr<SoundData> data, bool audible)
        : owner_(owner), flags_(flags), data_(std::move(data)), audible_(audible) {
        owner_->AddRef();
        // Read through data_, since the data argument has been moved from.
        frequency_ = data_->format().nSamplesPerSec;
    }
    // Shares the bytes but not the playing state: the copy has no source, no pending position and
    // looping off until its own first Play.
    SecondaryBuffer* duplicate() const {
        auto* copy = new SecondaryBuffer(owner_, flags_, data_, audible_);
        copy->volume_ = volume_;
        copy->frequency_ = frequency_;
        copy->pan_ = pan_;
        copy->parameters_ = parameters_;
        return copy;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDirectSoundBuffer)
            return give<IDirectSoundBuffer>(this, object);
        if (iid == IID_IDirectSound3DBuffer && (flags_ & DSBCAPS_CTRL3D))
            return give<IDirectSound3DBuffer>(this, object);
        return E_NOINTERFACE;
    }

    HRESULT GetStatus(LPDWORD status) override {
        if (status == nullptr) return DSERR_INVALIDPARAM;
        *status = 0;
        // A paused source counts as stopped, so the status is 0 after Stop as well as after a
        // sound has run out.
        if (source_ != 0 && alState() == AL_PLAYING)
            *status = DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0u);
        return DS_OK;
    }
    HRESULT GetFrequency(LPDWORD frequency) override {
        if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        if (frequency == nullptr) return DSERR_INVALIDPARAM;
        *frequency = frequency_;
        return DS_OK;
    }
    HRESULT SetFormat(LPCWAVEFORMATEX) override { return kNotForThisBuffer; }

    // Hands out pointers straight into the shared bytes, split in two where the range passes the
    // end. With 1000 bytes, offset 900 and 300 asked, part1 is 100 bytes at 900 and part2 is 200
    // bytes from the start. OpenAL sees the changes only at Unlock.
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                 DWORD flags) override {
        std::vector<BYTE>& data = data_->bytes();
        const DWORD size = static_cast<DWORD>(data.size());
        if (flags & DSBLOCK_FROMWRITECURSOR) offset = 0;
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        }
        if (part1 == nullptr || bytes1 == nullptr || bytes == 0 || bytes > size || offset >= size)
            return DSERR_INVALIDPARAM;
        *part1 = data.data() + offset;
        *bytes1 = std::min(bytes, size - offset);
        if (part2 != nullptr) *part2 = bytes > *bytes1 ? data.data() : nullptr;
        if (bytes2 != nullptr) *bytes2 = bytes - *bytes1;
        return DS_OK;
    }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override {
        // The whole byte array is uploaded again, however little was written.
        if (audible_) data_->upload();
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        looping_ = (flags & DSBPLAY_LOOPING) != 0;
        if (!audible_) return DS_OK;
        makeSource();
        // Set before the state check, so Play on a running sound can switch looping without
        // restarting it.
        alSourcei(source_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
        const ALint state = alState();
        if (state == AL_PLAYING) return DS_OK;
        // OpenAL lets AL_BUFFER change only on an initial or stopped source, so a paused one
        // resumes on the buffer it has. Otherwise the source takes the latest upload if it holds
        // another.
        if (state != AL_PAUSED && attached_ != data_->current()) {
            alSourceStop(source_);
            attached_ = data_->current();
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(attached_));
        }
        alSourcePlay(source_);
        // A stopped source starts at 0; a position set meanwhile is applied now.
        if (state != AL_PAUSED && pendingOffset_ != 0) alSourcei(source_, AL_BYTE_OFFSET, pendingOffset_);
        // A set position counts for one start only; once the sound has run out, the next Play
        // begins at 0.
        pendingOffset_ = 0;
        return DS_OK;
    }
    HRESULT Stop() override {
        // Pausing instead of stopping keeps the offset for the next Play. A source that ran out is
        // left alone, so Play starts it over.
        if (source_ != 0 && alState() == AL_PLAYING) alSourcePause(source_);
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD position) override {
        if (position >= data_->bytes().size()) return DSERR_INVALIDPARAM;
        // Rounds down to a whole sample frame, so that the offset never falls inside one: with
        // 4-byte frames 1003 becomes 1000.
        position -= position % data_->format().nBlockAlign;
        const ALint state = source_ != 0 ? alState() : AL_INITIAL;
        // Only a playing or paused source takes the offset at once. If it is not yet made, not
        // started or run out, the offset waits in pendingOffset_ for Play.
        if (state == AL_PLAYING || state == AL_PAUSED)
            alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(position));
        else
            pendingOffset_ = static_cast<ALint>(position);
        return DS_OK;
    }
    HRESULT SetVolume(LONG volume) override {
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        volume_ = volume;
        applyGain();
        return DS_OK;
    }
    HRESULT SetFrequency(DWORD frequency) override {
        if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        // Replaced before the range check, which would refuse 0.
        if (frequency == DSBFREQUENCY_ORIGINAL) frequency = data_->format().nSamplesPerSec;
        if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        frequency_ = frequency;
        // Pitch is the ratio to the format's rate: 44100 over 22050 gives 2. Before the first Play
        // only frequency_ is kept, and makeSource applies it.
        if (source_ != 0)
            alSourcef(source_, AL_PITCH, static_cast<float>(frequency_) / data_->format().nSamplesPerSec);
        return DS_OK;
    }
    HRESULT SetPan(LONG pan) override {
        if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        pan_ = pan;
        applyPlace();
        return DS_OK;
    }
    HRESULT Restore() override { return DS_OK; }

    HRESULT GetAllParameters(LPDS3DBUFFER p) override {
        if (p == nullptr || p->dwSize != sizeof(DS3DBUFFER)) return DSERR_INVALIDPARAM;
        *p = parameters_;
        return DS_OK;
    }
    HRESULT SetAllParameters(LPCDS3DBUFFER p, DWORD) override {
        // The distance tests are written as negations so that NaN fails them too.
        if (p == nullptr || p->dwSize != sizeof(DS3DBUFFER) || p->dwMode > DS3DMODE_DISABLE ||
            !(p->flMinDistance > 0.0f) || !(p->flMaxDistance >= p->flMinDistance))
            return DSERR_INVALIDPARAM;
        parameters_ = *p;
        applyPlace();
        return DS_OK;
    }

private:
    ~SecondaryBuffer() override {
        // The order matters: the source lets go of its OpenAL buffer before the data can delete
        // it, and the owner goes last because its release may give up the output both steps need.
        if (source_ != 0) alDeleteSources(1, &source_);
        data_.reset();
        owner_->Release();
    }

    ALint alState() const {
        ALint state = AL_INITIAL;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state;
    }

    // Sources are made at the first Play, so that sounds never played hold none.
    void makeSource() {
        if (source_ != 0) return;
        // source_ must be set before applyPlace, which returns early on 0. These calls send what
        // the setters have stored so far: pitch, place and gain.
        alGenSources(1, &source_);
        alSourcef(source_, AL_PITCH, static_cast<float>(frequency_) / data_->format().nSamplesPerSec);
        applyPlace();
    }

    // Chooses between 3D placing and panning; a 3D buffer in DS3DMODE_DISABLE is treated as
    // unplaced.
    bool placed3D() const { return (flags_ & DSBCAPS_CTRL3D) && parameters_.dwMode != DS3DMODE_DISABLE; }

    void applyPlace() {
        if (source_ == 0) return;
        if (placed3D()) {
            const D3DVECTOR& at = parameters_.vPosition;
            const D3DVECTOR& v = parameters_.vVelocity;
            alSourcei(source_, AL_SOURCE_RELATIVE, parameters_.dwMode == DS3DMODE_HEADRELATIVE);
            alSource3f(source_, AL_POSITION, at.x, at.y, -at.z);
            alSource3f(source_, AL_VELOCITY, v.x, v.y, -v.z);
            // Under OpenAL's default distance model with rolloff 1, a minimum of 2 heard from a
            // distance of 8 gives a gain of 2 / 8 = 0.25. The maximum distance ends the fall.
            alSourcef(source_, AL_REFERENCE_DISTANCE, parameters_.flMinDistance);
            alSourcef(source_, AL_MAX_DISTANCE, parameters_.flMaxDistance);
            alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // Unplaced: at the listener, or turned toward the panned side; the
            // angle puts the other side down by about the pan's decibels.
            const double quiet = 1.0 - gainOf(-std::abs(pan_));
            // Pan -600 has a gain of about 0.5, so quiet is about 0.5 and the angle about -45
            // degrees, giving x and z near -0.71. Pan 0 points straight ahead and 10000 fully
            // right.
            const double angle = (pan_ < 0 ? -1.0 : 1.0) * quiet * std::numbers::pi / 2.0;
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source_, AL_POSITION, static_cast<float>(std::sin(angle)), 0.0f,
                       static_cast<float>(-std::cos(angle)));
            // Rolloff 0 keeps distance out of the loudness, whatever reference distance an earlier
            // 3D placing left on the source.
            alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        }
        // The gain has to follow each change of place, because muting beyond the maximum distance
        // depends on position and mode.
        applyGain();
    }

    void applyGain() {
        if (source_ == 0) return;
        float gain = gainOf(volume_);
        if (placed3D() && (flags_ & DSBCAPS_MUTE3DATMAXDISTANCE)) {
            // The listener sits at the origin, so the distance is the position's
            // length in either mode.
            const D3DVECTOR& at = parameters_.vPosition;
            const float distance = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
            // At exactly the maximum distance the sound is still heard; only beyond it is the gain
            // cut.
            if (distance > parameters_.flMaxDistance) gain = 0.0f;
        }
        alSourcef(source_, AL_GAIN, gain);
    }

    IDirectSound8* owner_;
    DWORD flags_;
    std::shared_ptr<SoundData> data_;
    bool audible_;
    // 0 until the first Play; methods test it before they touch the source.
    ALuint source_ = 0;
    // The OpenAL buffer last given to source_, which Play compares with the latest upload.
    ALuint attached_ = 0;
    // Byte offset set while the source could not take it, used by the next Play.
    ALint pendingOffset_ = 0;
    bool looping_ = false;
    LONG volume_ = DSBVOLUME_MAX;
    DWORD frequency_ = 0;
    LONG pan_ = DSBPAN_CENTER;
    DS3DBUFFER parameters_ = default3DParameters();
};

// The device object: it acquires the output when made and releases it when destroyed. Buffers hold
// a reference to it, so the output outlasts their sources and OpenAL buffers. audible_ is passed
// on to each secondary buffer and decides whether it uses OpenAL at all.
class DirectSound final : public platform::ComObject<IDirectSound8> {
public:
    DirectSound() : audible_(platform::openal::acquireOutput()) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDirectSound8) return give<IDirectSound8>(this, object);
        return E_NOINTERFACE;
    }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC d, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) override {
        if (buffer == nullptr) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (d == nullptr || d->dwSize != sizeof(DSBUFFERDESC) || outer != nullptr) return DSERR_INVALIDPARAM;
        // level_ stays 0 until SetCooperativeLevel succeeds, so that call has to come before the
        // first buffer is made.
        if (level_ == 0) return DSERR_PRIOLEVELNEEDED;
        if (d->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (d->lpwfxFormat != nullptr || d->dwBufferBytes != 0) return DSERR_INVALIDPARAM;
            *buffer = new PrimaryBuffer(this, d->dwFlags);
            return DS_OK;
        }
        if (d->lpwfxFormat == nullptr || !validPcm(*d->lpwfxFormat) || d->dwBufferBytes < DSBSIZE_MIN ||
            d->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        const bool in3D = (d->dwFlags & DSBCAPS_CTRL3D) != 0;
        // OpenAL places only mono sounds in space.
        if (in3D && d->lpwfxFormat->nChannels != 1) return DSERR_INVALIDPARAM;
        // With an output, this already uploads the silent bytes, so Play has an OpenAL buffer to
        // attach even before the first Unlock.
        auto data = std::make_shared<SoundData>(*d->lpwfxFormat, d->dwBufferBytes, audible_);
        *buffer = new SecondaryBuffer(this, d->dwFlags & (kSecondaryControls | DSBCAPS_MUTE3DATMAXDISTANCE),
                                      std::move(data), audible_);
        // Every 3D algorithm is mixed as plain panning; only the ones that ask
        // for more say so.
        if (in3D && (d->guid3DAlgorithm == DS3DALG_HRTF_FULL || d->guid3DAlgorithm == DS3DALG_HRTF_LIGHT))
            return DS_NO_VIRTUALIZATION;
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override {
        if (duplicate == nullptr) return DSERR_INVALIDPARAM;
        *duplicate = nullptr;
        // The cast gives null both for no buffer and for a primary one; the two differ only in the
        // error code.
        auto* secondary = dynamic_cast<SecondaryBuffer*>(original);
        if (secondary == nullptr) return original == nullptr ? DSERR_INVALIDPARAM : DSERR_INVALIDCALL;
        *duplicate = secondary->duplicate();
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        level_ = level;
        return DS_OK;
    }

    DWORD level() const { return level_; }
    bool audible() const { return audible_; }

private:
    ~DirectSound() override { platform::openal::releaseOutput(); }

    bool audible_;
    DWORD level_ = 0;
};

// Only the sample rate reaches the output; channels and bits are just checked. Without an output
// the rate step is skipped and the call succeeds. Defined after DirectSound because it needs the
// complete type.
HRESULT PrimaryBuffer::SetFormat(LPCWAVEFORMATEX format) {
    if (format == nullptr || !validPcm(*format)) return DSERR_INVALIDPARAM;
    // The cast holds because CreateSoundBuffer, where primary buffers are made, passes its own
    // DirectSound as owner.
    auto* device = static_cast<DirectSound*>(owner_);
    if (device->level() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (device->audible() && !platform::openal::setOutputFrequency(static_cast<int>(format->nSamplesPerSec)))
        return DSERR_BADFORMAT;
    return DS_OK;
}

}  // namespace

HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* directSound, LPUNKNOWN outer) {
    if (directSound == nullptr) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    // The result was cleared first, so a refused call leaves null and not a stale pointer.
    if (outer != nullptr) return DSERR_INVALIDPARAM;
    if (device != nullptr && !(*device == GUID_NULL)) return DSERR_NODRIVER;
    *directSound = new DirectSound();
    return DS_OK;
}
