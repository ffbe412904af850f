// DirectShow (Windows <dshow.h>) as far as the music player uses it: COM
// start-up, the filter graph with its control, seeking, audio and event
// interfaces, and the Windows Media ASF reader filter with its output pin.
// Over FFmpeg (decoding) and an OpenAL streaming source (output) shared with
// DirectSound's output. There is no thread of its own: a running graph
// decodes when the run loop calls platform::pumpMediaGraphs. Without an
// audio device graphs are built and run as usual and are never heard (and
// never complete).
#pragma once

#include <objbase.h>
#include <unknwn.h>
#include <windows.h>

// ---------------------------------------------------------------- COM

// COM start-up and CoCreateInstance are the Win32 layer's (<objbase.h>); the
// filter graph and the ASF reader register their classes with it.
#define E_ABORT static_cast<HRESULT>(0x80004004)

typedef WCHAR OLECHAR;
typedef const OLECHAR* LPCOLESTR;
typedef LONGLONG REFERENCE_TIME;  // 100 ns units
typedef LONG OAFilterState;
typedef LONG_PTR OAEVENT;

enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

#define EC_COMPLETE 0x01
#define AM_SEEKING_NoPositioning 0x0u
#define AM_SEEKING_AbsolutePositioning 0x1u
#define AM_SEEKING_RelativePositioning 0x2u

#define VFW_S_STATE_INTERMEDIATE static_cast<HRESULT>(0x00040237)
#define VFW_E_NOT_CONNECTED static_cast<HRESULT>(0x80040209)
#define VFW_E_NOT_FOUND static_cast<HRESULT>(0x80040216)
#define VFW_E_CANNOT_RENDER static_cast<HRESULT>(0x80040218)
#define VFW_E_INVALID_FILE_FORMAT static_cast<HRESULT>(0x8004022F)
#define VFW_E_UNSUPPORTED_STREAM static_cast<HRESULT>(0x80040265)
#define VFW_E_ALREADY_CONNECTED static_cast<HRESULT>(0x80040204)
#define HRESULT_FROM_WIN32(e) (static_cast<HRESULT>((e) == 0 ? 0 : (((e) & 0x0000FFFFu) | 0x80070000u)))

// Defined beside the classes, whose registration they bring into the program.
extern const CLSID CLSID_FilterGraph;
extern const CLSID CLSID_WMAsfReader;
inline constexpr IID IID_IGraphBuilder = {0x44530211, 0, 0, {'g', 'b', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IMediaControl = {0x44530212, 0, 0, {'m', 'c', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IMediaSeeking = {0x44530213, 0, 0, {'m', 's', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IBasicAudio = {0x44530214, 0, 0, {'b', 'a', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IMediaEventEx = {0x44530215, 0, 0, {'m', 'e', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IBaseFilter = {0x44530216, 0, 0, {'b', 'f', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IFileSourceFilter = {0x44530217, 0, 0, {'f', 's', 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IPin = {0x44530218, 0, 0, {'p', 'n', 0, 0, 0, 0, 0, 0}};

// ---------------------------------------------------------------- pins and filters

struct AM_MEDIA_TYPE;

struct IPin : IUnknown {
    // The pin this one is connected to: VFW_E_NOT_CONNECTED until the graph
    // renders it. (The renderer is no separate object here: a rendered pin
    // answers with itself.)
    virtual HRESULT ConnectedTo(IPin** other) = 0;
};

struct IEnumPins : IUnknown {
    // Hands out up to count pins (S_OK when all count were given, else S_FALSE).
    virtual HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) = 0;
};

struct IBaseFilter : IUnknown {
    virtual HRESULT EnumPins(IEnumPins** pins) = 0;
};

struct IFileSourceFilter : IUnknown {
    // Opens the file (a cp932 name as the program writes it, widened) as an
    // ASF stream with an audio stream: VFW_E_NOT_FOUND when it is missing,
    // VFW_E_INVALID_FILE_FORMAT when it is not ASF or holds no audio. The
    // media type must be null.
    virtual HRESULT Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) = 0;
};

// ---------------------------------------------------------------- the filter graph

struct IGraphBuilder : IUnknown {
    // The graph keeps a reference to the filter until it is released.
    virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
    // Builds playback of the audio of any file FFmpeg reads. At most one
    // piece per graph (VFW_E_ALREADY_CONNECTED for a second).
    virtual HRESULT RenderFile(LPCWSTR file, LPCWSTR playList) = 0;
    // Builds playback of the output pin of an ASF reader of this graph.
    virtual HRESULT Render(IPin* pin) = 0;
};

struct IMediaControl : IUnknown {
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    // Keeps the position.
    virtual HRESULT Stop() = 0;
    // State changes here are immediate: always S_OK, whatever the timeout.
    virtual HRESULT GetState(LONG timeout, OAFilterState* state) = 0;
};

struct IMediaSeeking : IUnknown {
    // Absolute (or relative) positions in 100 ns; the stop position is not
    // supported (AM_SEEKING_NoPositioning only).
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;
    // The position of what is being heard.
    virtual HRESULT GetCurrentPosition(LONGLONG* current) = 0;
    virtual HRESULT GetDuration(LONGLONG* duration) = 0;
};

struct IBasicAudio : IUnknown {
    // Hundredths of a decibel, -10000 (silence) to 0.
    virtual HRESULT put_Volume(LONG volume) = 0;
    virtual HRESULT get_Volume(LONG* volume) = 0;
};

struct IMediaEventEx : IUnknown {
    // The next event: EC_COMPLETE once a running piece has been heard to its
    // end. E_ABORT when there is none (timeout is not waited: nothing can
    // arrive while the caller waits on the thread that pumps).
    virtual HRESULT GetEvent(LONG* eventCode, LONG_PTR* param1, LONG_PTR* param2, LONG timeout) = 0;
    virtual HRESULT FreeEventParams(LONG eventCode, LONG_PTR param1, LONG_PTR param2) = 0;
};

namespace platform {
// Decodes ahead for every running graph and raises their completion events.
// The run loop calls it once a frame on the thread that plays the music.
void pumpMediaGraphs();
}  // namespace platform
