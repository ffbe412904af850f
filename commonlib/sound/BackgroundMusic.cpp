/*
 * Plays one media file at a time through a DirectShow filter graph. play() drops the previous
 * graph, builds a new one, renders the file into it and starts it, while stage_ records how far
 * build() got so that release() knows whether COM has to be ended. Looping depends on the owner
 * calling onTimer() regularly, since the end of the file is noticed only there. COM is started per
 * thread, so play() and close() belong on the same thread.
 */
#include "commonlib/sound/BackgroundMusic.h"

#include "commonlib/sound/SoundVolume.h"

#include <io.h>

#include <cstring>
#include <string>

namespace QZCommonLib {
namespace {

// Milliseconds that stop() waits at most for the graph to settle.
constexpr LONG kStopWait = 500;
constexpr int kComStarted = 2;  // the stage from which COM was started
// Stage 2 plus one for each of the four interfaces build() asks the graph for.
constexpr int kComplete = 6;

// Clears the pointer as well, so a second call does nothing.
template <class T>
void releaseInterface(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

bool isAsfLike(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return false;
    std::string extension(dot);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The dot is part of the comparison: "song.wma" gives ".WMA".
    return extension == ".ASF" || extension == ".WMA" || extension == ".WMV";
}

// The ASF reader in the graph with the file loaded and its first unconnected
// output pin rendered.
HRESULT renderThroughAsfReader(IGraphBuilder* graph, const WCHAR* file) {
    IBaseFilter* reader = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_WMAsfReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&reader));
    if (FAILED(hr)) return hr;
    IFileSourceFilter* source = nullptr;
    IEnumPins* pins = nullptr;
    hr = graph->AddFilter(reader, L"ASF Reader");
    // From here the first failure skips the remaining steps and falls through to the releases,
    // which accept null pointers.
    if (SUCCEEDED(hr)) hr = reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source));
    if (SUCCEEDED(hr)) hr = source->Load(file, nullptr);
    if (SUCCEEDED(hr)) hr = reader->EnumPins(&pins);
    if (SUCCEEDED(hr)) {
        // Stays the result when the reader has no unconnected pin.
        hr = VFW_E_CANNOT_RENDER;
        IPin* pin = nullptr;
        while (pins->Next(1, &pin, nullptr) == S_OK) {
            IPin* other = nullptr;
            // ConnectedTo() fails on a free pin, so failure marks the pin to render.
            const bool connected = SUCCEEDED(pin->ConnectedTo(&other));
            releaseInterface(other);
            if (!connected) hr = graph->Render(pin);
            pin->Release();
            if (!connected) break;
        }
    }
    releaseInterface(pins);
    releaseInterface(source);
    releaseInterface(reader);
    return hr;
}

}  // namespace

BackgroundMusic::BackgroundMusic() = default;

BackgroundMusic::~BackgroundMusic() { close(); }

void BackgroundMusic::release() {
    // Every interface has to be released before CoUninitialize() below.
    releaseInterface(event_);
    releaseInterface(seeking_);
    releaseInterface(control_);
    releaseInterface(audio_);
    releaseInterface(graph_);
    // COM is ended only when its start-up succeeded, so calls stay balanced.
    if (stage_ >= kComStarted) CoUninitialize();
    // Keeps a second call from ending COM again.
    stage_ = 0;
}

HRESULT BackgroundMusic::build() {
    stage_ = 1;
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) return hr;
    hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                          reinterpret_cast<void**>(&graph_));
    if (FAILED(hr)) {
        // stage_ is still 1, so release() would not end COM; it has to be balanced here.
        CoUninitialize();
        return hr;
    }
    stage_ = 2;
    void** const steps[] = {reinterpret_cast<void**>(&audio_), reinterpret_cast<void**>(&control_),
                            reinterpret_cast<void**>(&seeking_), reinterpret_cast<void**>(&event_)};
    const IID* const ids[] = {&IID_IBasicAudio, &IID_IMediaControl, &IID_IMediaSeeking, &IID_IMediaEventEx};
    for (int i = 0; i < 4; ++i) {
        hr = graph_->QueryInterface(*ids[i], steps[i]);
        // Interfaces obtained so far stay in the members until release() frees them.
        if (FAILED(hr)) return hr;
        ++stage_;
    }
    return S_OK;
}

HRESULT BackgroundMusic::play(const char* path, bool loop) {
    if (playing_) stop();
    release();
    HRESULT hr = build();
    loop_ = loop;
    if (stage_ < kComplete) return FAILED(hr) ? hr : E_FAIL;

    if (path == nullptr || _access(path, 0) != 0) {
        std::string text = "Can't find the media file [";
        text += path != nullptr ? path : "";
        text += "].";
        MessageBoxA(nullptr, text.c_str(), "BGMusic Sample Error", MB_ICONWARNING);
        return E_FAIL;
    }
    WCHAR file[MAX_PATH];
    // MAX_PATH includes the closing zero; a longer path makes the conversion return 0.
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, file, MAX_PATH) == 0) return E_INVALIDARG;

    if (isAsfLike(path)) {
        control_->Stop();
        hr = renderThroughAsfReader(graph_, file);
        if (FAILED(hr)) {
            MessageBoxA(nullptr, "", "Failed: WMA", MB_ICONWARNING);
            return hr;
        }
    } else {
        hr = graph_->RenderFile(file, nullptr);
        if (FAILED(hr)) return hr;
    }
    rewindAndRun();
    // Each play() has a new graph, so the remembered volume must be applied again.
    audio_->put_Volume(volume_);
    // Set only after every step succeeded, so stop() and onTimer() do nothing after a failed
    // play().
    playing_ = true;
    return S_OK;
}

void BackgroundMusic::rewindAndRun() {
    LONGLONG start = 0;
    // Moves to position 0 and leaves the stop position unchanged.
    seeking_->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    control_->Run();
}

void BackgroundMusic::stop() {
    if (!playing_ || control_ == nullptr) return;
    control_->Stop();
    OAFilterState state;
    // Stop() may return before the change is complete; GetState() waits for it, up to the limit.
    control_->GetState(kStopWait, &state);
    playing_ = false;
}

void BackgroundMusic::setVolume(int percent) {
    // Stored even without a graph, for the next play().
    volume_ = volumeFromPercent(percent);
    if (audio_ != nullptr) audio_->put_Volume(volume_);
}

void BackgroundMusic::onTimer() {
    if (!loop_ || !playing_ || event_ == nullptr) return;
    LONG code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    bool completed = false;
    // A timeout of 0 returns at once when the queue is empty, so the timer never blocks. The whole
    // queue is drained, and the parameters of each event must be freed.
    while (event_->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        event_->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) completed = true;
    }
    if (completed) {
        control_->Stop();
        rewindAndRun();
    }
}

void BackgroundMusic::close() {
    // Must come before release(), which clears the control_ pointer stop() needs.
    stop();
    release();
}

}  // namespace QZCommonLib
