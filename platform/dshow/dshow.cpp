// The filter graph over FFmpeg (media_decoder) and an OpenAL streaming source:
// alSourceQueueBuffers/alSourceUnqueueBuffers fed by pumpMediaGraphs. The
// source is relative to the listener at its place, so DirectSound's 3D
// placement never moves the music.
#include "dshow.h"

#include "media_decoder.h"

#include <com_object.h>
#include <nativepath.h>
#include <openal_output.h>

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using platform::dshow::MediaDecoder;

namespace {

// A wide file name (widened cp932, as the program gives it) to a disk path.
std::optional<std::string> diskPath(LPCWSTR name) {
    if (name == nullptr) return std::nullopt;
    // Length -1 makes the count include the terminating null. The second call writes that null
    // into the string too, and pop_back then removes it.
    const int n = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::nullopt;
    std::string cp932(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, cp932.data(), n, nullptr, nullptr);
    cp932.pop_back();
    return platform::nativePath(cp932);
}

HRESULT openResult(MediaDecoder::Open result) {
    switch (result) {
    case MediaDecoder::Open::Ok: return S_OK;
    case MediaDecoder::Open::Missing: return VFW_E_NOT_FOUND;
    case MediaDecoder::Open::NotAsf: return VFW_E_INVALID_FILE_FORMAT;
    case MediaDecoder::Open::NotAudio: break;
    }
    return VFW_E_UNSUPPORTED_STREAM;
}

// ---------------------------------------------------------------- the ASF reader

class AsfReader;

// The reader's one output pin; it lives and dies with its filter.
class ReaderPin final : public IPin {
public:
    explicit ReaderPin(AsfReader& owner) : owner_(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT ConnectedTo(IPin** other) override {
        if (other == nullptr) return E_POINTER;
        *other = nullptr;
        if (!connected) return VFW_E_NOT_CONNECTED;
        AddRef();
        *other = this;
        return S_OK;
    }
    AsfReader& owner() { return owner_; }
    // Set by FilterGraph::Render. From then on ConnectedTo succeeds, while another Render of the
    // pin or another Load on its filter is refused.
    bool connected = false;

private:
    AsfReader& owner_;
};

// Source filter that opens a file in Load and keeps the decoder only until a graph renders its
// pin; takeDecoder then moves it out, and the graph does the reading.
class AsfReader final : public platform::ComObject<IBaseFilter, IFileSourceFilter> {
public:
    AsfReader() : pin_(*this) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // Both bases derive from IUnknown, so IUnknown is answered through IBaseFilter each time:
        // COM compares object identity by that pointer.
        if (iid == IID_IUnknown || iid == IID_IBaseFilter) return give<IBaseFilter>(this, object);
        if (iid == IID_IFileSourceFilter) return give<IFileSourceFilter>(this, object);
        return E_NOINTERFACE;
    }
    HRESULT EnumPins(IEnumPins** pins) override;
    HRESULT Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override {
        if (fileName == nullptr || type != nullptr) return E_POINTER;
        // One file per reader. After rendering, decoder_ is empty again because the graph took it,
        // so the pin's flag has to refuse the second load.
        if (decoder_ || pin_.connected) return E_FAIL;
        const std::optional<std::string> path = diskPath(fileName);
        if (!path) return VFW_E_NOT_FOUND;
        MediaDecoder::Open result;
        decoder_ = MediaDecoder::open(*path, true, result);
        return openResult(result);
    }

    ReaderPin& pin() { return pin_; }
    // The loaded file, handed to the graph that renders the pin.
    std::unique_ptr<MediaDecoder> takeDecoder() { return std::move(decoder_); }

private:
    ReaderPin pin_;
    std::unique_ptr<MediaDecoder> decoder_;
};

HRESULT ReaderPin::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown || iid == IID_IPin)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IPin*>(this);
    return S_OK;
}
// The pin is a member of the reader and has no count of its own. Counting on the owner means that
// a caller holding just the pin keeps the whole filter alive.
ULONG ReaderPin::AddRef() { return owner_.AddRef(); }
ULONG ReaderPin::Release() { return owner_.Release(); }

class PinEnumerator final : public platform::ComObject<IEnumPins> {
public:
    // The reference keeps the reader, and the pin inside it, alive as long as the enumerator; the
    // destructor gives it back.
    explicit PinEnumerator(AsfReader* reader) : reader_(reader) { reader_->AddRef(); }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown) return give<IEnumPins>(this, object);
        return E_NOINTERFACE;
    }
    // Walks a list of one pin. Next(2) on a fresh enumerator hands out the pin, sets fetched to 1
    // and returns S_FALSE; a later Next(1) gives none and also returns S_FALSE. The pin handed out
    // carries a reference that the caller must release.
    HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) override {
        if (pins == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        ULONG given = 0;
        if (count > 0 && !done_) {
            reader_->pin().AddRef();
            pins[given++] = &reader_->pin();
            done_ = true;
        }
        if (fetched != nullptr) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }

private:
    ~PinEnumerator() override { reader_->Release(); }
    AsfReader* reader_;
    bool done_ = false;
};

HRESULT AsfReader::EnumPins(IEnumPins** pins) {
    if (pins == nullptr) return E_POINTER;
    *pins = new PinEnumerator(this);
    return S_OK;
}

// ---------------------------------------------------------------- the filter graph

class FilterGraph;

// A function-local static is built on first use, so the lock and the list below do not depend on
// the order in which globals are initialised.
std::mutex& graphsMutex() {
    static std::mutex m;
    return m;
}
// Plain pointers that own nothing: the constructor adds a graph and the destructor removes it,
// both under graphsMutex.
std::vector<FilterGraph*>& graphs() {
    static std::vector<FilterGraph*> all;
    return all;
}

constexpr int kQueued = 8;           // streaming buffers per graph
constexpr int kFramesPerBuffer = 8192;  // about 1.5 s ahead at 44.1 kHz
constexpr LONGLONG kUnitsPerSecond = 10000000;

// Plays one piece. RenderFile, or AddFilter followed by Render, supplies a decoder to connect,
// which sets up the OpenAL source; Run and later pump calls move decoded frames through a ring of
// buffers. The position is derived from what OpenAL has played, not from what was decoded.
class FilterGraph final
    : public platform::ComObject<IGraphBuilder, IMediaControl, IMediaSeeking, IBasicAudio, IMediaEventEx> {
public:
    FilterGraph() : audible_(platform::openal::acquireOutput()) {
        std::lock_guard lock(graphsMutex());
        graphs().push_back(this);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IGraphBuilder) return give<IGraphBuilder>(this, object);
        if (iid == IID_IMediaControl) return give<IMediaControl>(this, object);
        if (iid == IID_IMediaSeeking) return give<IMediaSeeking>(this, object);
        if (iid == IID_IBasicAudio) return give<IBasicAudio>(this, object);
        if (iid == IID_IMediaEventEx) return give<IMediaEventEx>(this, object);
        return E_NOINTERFACE;
    }

    // ------------------------------------------------ IGraphBuilder
    HRESULT AddFilter(IBaseFilter* filter, LPCWSTR) override {
        if (filter == nullptr) return E_POINTER;
        // Matched by the Release in the destructor; a filter added twice is held and released
        // twice.
        filter->AddRef();
        filters_.push_back(filter);
        return S_OK;
    }
    HRESULT RenderFile(LPCWSTR file, LPCWSTR) override {
        if (file == nullptr) return E_POINTER;
        if (decoder_) return VFW_E_ALREADY_CONNECTED;
        const std::optional<std::string> path = diskPath(file);
        if (!path) return VFW_E_NOT_FOUND;
        MediaDecoder::Open result;
        // Kept in a local until the open has succeeded, so a failed file leaves decoder_ empty and
        // the graph can still render another.
        std::unique_ptr<MediaDecoder> decoder = MediaDecoder::open(*path, false, result);
        if (!decoder) return openResult(result);
        connect(std::move(decoder));
        return S_OK;
    }
    HRESULT Render(IPin* pin) override {
        // Only this module's own pins can be rendered. The cast also gives null for a null pin, so
        // the next line tells the two cases apart.
        auto* readerPin = dynamic_cast<ReaderPin*>(pin);
        if (readerPin == nullptr) return pin == nullptr ? E_POINTER : VFW_E_CANNOT_RENDER;
        if (readerPin->connected) return VFW_E_ALREADY_CONNECTED;
        IBaseFilter* owner = &readerPin->owner();
        if (std::find(filters_.begin(), filters_.end(), owner) == filters_.end()) return VFW_E_NOT_FOUND;
        // Must come before takeDecoder, which moves the decoder out of the reader: refusing
        // afterwards would destroy the loaded file.
        if (decoder_) return VFW_E_ALREADY_CONNECTED;
        std::unique_ptr<MediaDecoder> decoder = readerPin->owner().takeDecoder();
        if (!decoder) return VFW_E_CANNOT_RENDER;
        readerPin->connected = true;
        connect(std::move(decoder));
        return S_OK;
    }

    // ------------------------------------------------ IMediaControl
    HRESULT Run() override {
        // Set before pump, which returns at once in any other state. Run on a graph with nothing
        // connected just records the state, and playback starts at the first pump after a render.
        state_ = State_Running;
        pump();
        return S_OK;
    }
    HRESULT Pause() override {
        state_ = State_Paused;
        if (source_ != 0) alSourcePause(source_);
        return S_OK;
    }
    HRESULT Stop() override {
        state_ = State_Stopped;
        // Paused rather than stopped: OpenAL marks all queued buffers of a stopped source as
        // processed, and the next pump would count them as heard and lose the position.
        if (source_ != 0) alSourcePause(source_);
        return S_OK;
    }
    HRESULT GetState(LONG, OAFilterState* state) override {
        if (state == nullptr) return E_POINTER;
        *state = state_;
        return S_OK;
    }

    // ------------------------------------------------ IMediaSeeking
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG*, DWORD stopFlags) override {
        if (stopFlags != AM_SEEKING_NoPositioning) return E_NOTIMPL;
        // The low two bits select the mode; other flag bits are ignored.
        const DWORD how = currentFlags & 0x3;
        if (how == AM_SEEKING_NoPositioning) return S_OK;
        if (current == nullptr) return E_POINTER;
        if (!decoder_) return VFW_E_NOT_CONNECTED;
        LONGLONG target = *current;
        if (how == AM_SEEKING_RelativePositioning) {
            LONGLONG now = 0;
            GetCurrentPosition(&now);
            target += now;
        } else if (how != AM_SEEKING_AbsolutePositioning) {
            return E_INVALIDARG;
        }
        // Negative targets clamp to the start. Multiplying before dividing keeps fractions of a
        // second: 15000000 units at 44100 Hz give frame 66150.
        const int64_t frame = std::max<LONGLONG>(target, 0) * decoder_->rate() / kUnitsPerSecond;
        if (source_ != 0) {
            // The queue can be detached only once the source is stopped. Setting buffer 0 then
            // empties it, which returns all the buffers to free_ with their old audio discarded.
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            free_.assign(buffers_, buffers_ + kQueued);
            queuedFrames_.clear();
        }
        if (!decoder_->seek(frame)) return E_FAIL;
        // Positions now count from the new frame. Clearing both end flags lets decoding resume and
        // allows another EC_COMPLETE when the end is reached again.
        heardFrom_ = frame;
        decoderEnded_ = false;
        completed_ = false;
        pump();
        return S_OK;
    }
    HRESULT GetCurrentPosition(LONGLONG* current) override {
        if (current == nullptr) return E_POINTER;
        *current = 0;
        if (!decoder_) return S_OK;
        int64_t frame = heardFrom_;
        // AL_SAMPLE_OFFSET counts from the start of the oldest buffer still queued, played ones
        // included, and heardFrom_ is the frame of that start. With 16384 + 5666 = 22050 frames at
        // 44100 Hz the result is 5000000.
        if (source_ != 0 && !queuedFrames_.empty()) {
            ALint offset = 0;
            alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
            frame += offset;
        }
        *current = frame * kUnitsPerSecond / decoder_->rate();
        return S_OK;
    }
    HRESULT GetDuration(LONGLONG* duration) override {
        if (duration == nullptr) return E_POINTER;
        *duration = decoder_ ? decoder_->lengthFrames() * kUnitsPerSecond / decoder_->rate() : 0;
        return S_OK;
    }

    // ------------------------------------------------ IBasicAudio
    HRESULT put_Volume(LONG volume) override {
        if (volume < -10000 || volume > 0) return E_INVALIDARG;
        // Stored even without a source, since connect applies it later. As gain, -600 becomes
        // 10^-0.3, about 0.5; -10000 is made exactly 0, where the formula would leave 0.00001.
        volume_ = volume;
        if (source_ != 0)
            alSourcef(source_, AL_GAIN, volume_ <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, volume_ / 2000.0)));
        return S_OK;
    }
    HRESULT get_Volume(LONG* volume) override {
        if (volume == nullptr) return E_POINTER;
        *volume = volume_;
        return S_OK;
    }

    // ------------------------------------------------ IMediaEventEx
    HRESULT GetEvent(LONG* eventCode, LONG_PTR* param1, LONG_PTR* param2, LONG) override {
        if (eventCode == nullptr || param1 == nullptr || param2 == nullptr) return E_POINTER;
        if (events_.empty()) return E_ABORT;
        *eventCode = events_.front();
        *param1 = 0;
        *param2 = 0;
        events_.pop_front();
        return S_OK;
    }
    // GetEvent hands out zero parameters, so there is nothing to free.
    HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }

    // Unqueues what was heard, decodes ahead into the free buffers, restarts
    // an output that ran dry, and raises EC_COMPLETE once all was heard.
    void pump() {
        if (source_ == 0 || state_ != State_Running) return;
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        // OpenAL returns buffers oldest first, the order of queuedFrames_, so each front entry is
        // the length of the buffer just unqueued. Doing this before the restart below matters:
        // playing a stopped source begins at the head of its queue and would repeat what was
        // heard.
        for (; processed > 0 && !queuedFrames_.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            heardFrom_ += queuedFrames_.front();
            queuedFrames_.pop_front();
            free_.push_back(buffer);
        }
        std::vector<int16_t> pcm(static_cast<size_t>(kFramesPerBuffer) * 2);
        while (!free_.empty() && !decoderEnded_) {
            const int frames = decoder_->read(pcm.data(), kFramesPerBuffer);
            if (frames == 0) {
                decoderEnded_ = true;
                break;
            }
            const ALuint buffer = free_.back();
            free_.pop_back();
            // A frame is two 16-bit samples, hence 4 bytes; a short last read of 1000 frames
            // uploads 4000 bytes and nothing stale behind them. OpenAL copies the data, so pcm can
            // be reused at once.
            alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), frames * 4, decoder_->rate());
            alSourceQueueBuffers(source_, 1, &buffer);
            queuedFrames_.push_back(frames);
        }
        ALint playing = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &playing);
        // Covers the first start, a resume after Pause or Stop, and a source that stopped because
        // its queue ran out.
        if (playing != AL_PLAYING && !queuedFrames_.empty()) alSourcePlay(source_);
        // The end of decoding is not enough, as up to kQueued buffers may still be playing.
        // completed_ keeps later pumps from raising the event again until a seek.
        if (decoderEnded_ && queuedFrames_.empty() && !completed_) {
            completed_ = true;
            events_.push_back(EC_COMPLETE);
        }
    }

private:
    ~FilterGraph() override {
        {
            // Leaves the list first: pumpMediaGraphs holds the same lock for its whole pass, so it
            // cannot reach a graph whose source is being torn down.
            std::lock_guard lock(graphsMutex());
            std::erase(graphs(), this);
        }
        if (source_ != 0) {
            // OpenAL refuses to delete buffers still attached to a source, so the source is
            // stopped, emptied and deleted before them. The output is given up last, after these
            // calls.
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
            alDeleteBuffers(kQueued, buffers_);
        }
        for (IBaseFilter* f : filters_) f->Release();
        decoder_.reset();
        platform::openal::releaseOutput();
    }

    // Callers check that decoder_ is empty first; a second call would overwrite the source and
    // buffer names and leak them.
    void connect(std::unique_ptr<MediaDecoder> decoder) {
        decoder_ = std::move(decoder);
        // Without output the decoder is still kept, so seeking and duration work, while source_
        // stays 0 and pump does nothing.
        if (!audible_) return;
        alGenSources(1, &source_);
        alGenBuffers(kQueued, buffers_);
        free_.assign(buffers_, buffers_ + kQueued);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        put_Volume(volume_);
    }

    bool audible_;
    std::vector<IBaseFilter*> filters_;
    std::unique_ptr<MediaDecoder> decoder_;
    ALuint source_ = 0;
    ALuint buffers_[kQueued] = {};
    // Once connected, each buffer is either here or queued on the source, where queuedFrames_ has
    // one entry for it; the two sizes add up to kQueued.
    std::vector<ALuint> free_;
    std::deque<int> queuedFrames_;
    int64_t heardFrom_ = 0;  // the frame where the first queued buffer starts
    bool decoderEnded_ = false;
    bool completed_ = false;
    FILTER_STATE state_ = State_Stopped;
    LONG volume_ = 0;
    std::deque<LONG> events_;
};

}  // namespace

const CLSID CLSID_FilterGraph = {0x44530201, 0, 0, {'g', 'r', 'a', 'p', 'h', 0, 0, 0}};
const CLSID CLSID_WMAsfReader = {0x44530202, 0, 0, {'a', 's', 'f', 'r', 'd', 0, 0, 0}};

namespace {

// Initialising this constant at program start performs both registrations; the comma operator
// discards their results and yields true.
[[maybe_unused]] const bool registered =
    (platform::registerComClass(CLSID_FilterGraph, platform::createComObject<FilterGraph, IGraphBuilder>),
     platform::registerComClass(CLSID_WMAsfReader, platform::createComObject<AsfReader, IBaseFilter>), true);

}  // namespace

namespace platform {

void pumpMediaGraphs() {
    // The mutex is not recursive, so nothing inside pump may create or destroy a graph. It guards
    // the list, not a graph's own state: Run and SetPositions pump without it and belong on the
    // thread that calls this.
    std::lock_guard lock(graphsMutex());
    for (FilterGraph* graph : graphs()) graph->pump();
}

}  // namespace platform
