// DirectSound 8 (Windows <dsound.h>) as far as the program uses it: the device,
// the primary buffer with its format and 3D listener, static secondary
// buffers (mono ones placed in 3D) and their duplicates. Over OpenAL Soft:
// each secondary buffer is an OpenAL source over a buffer shared with its
// duplicates. Volumes are hundredths of a decibel (0 full, -10000 silence).
// Positions are Direct3D's left-handed ones (x right, y up, z ahead of the
// listener). When no audio device opens, every call still succeeds and
// nothing is heard; buffers then never report playing.
#pragma once

#include <mmsystem.h>
#include <unknwn.h>
#include <windows.h>

#include "platform/d3d9/d3d9types.h"

// ---------------------------------------------------------------- result codes

#define DS_OK S_OK
// A success: the 3D algorithm asked for was replaced by plain panning.
#define DS_NO_VIRTUALIZATION static_cast<HRESULT>(0x0878000A)
#define DSERR_ALLOCATED static_cast<HRESULT>(0x8878000A)
#define DSERR_CONTROLUNAVAIL static_cast<HRESULT>(0x8878001E)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL static_cast<HRESULT>(0x88780032)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED static_cast<HRESULT>(0x88780046)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT static_cast<HRESULT>(0x88780064)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER static_cast<HRESULT>(0x88780078)
#define DSERR_BUFFERLOST static_cast<HRESULT>(0x88780096)
#define DSERR_NOINTERFACE E_NOINTERFACE

// ---------------------------------------------------------------- constants

#define DSSCL_NORMAL 0x00000001u
#define DSSCL_PRIORITY 0x00000002u
#define DSSCL_EXCLUSIVE 0x00000003u
#define DSSCL_WRITEPRIMARY 0x00000004u

#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_LOCSOFTWARE 0x00000008u
#define DSBCAPS_CTRL3D 0x00000010u
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100u
#define DSBCAPS_CTRLFX 0x00000200u
#define DSBCAPS_STICKYFOCUS 0x00004000u
#define DSBCAPS_GLOBALFOCUS 0x00008000u
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000u
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000u

#define DSBPLAY_LOOPING 0x00000001u
#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u
#define DSBLOCK_FROMWRITECURSOR 0x00000001u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0u
#define DSBFREQUENCY_MIN 100u
#define DSBFREQUENCY_MAX 200000u
#define DSBSIZE_MIN 4u
#define DSBSIZE_MAX 0x0FFFFFFFu

#define DS3DMODE_NORMAL 0x00000000u
#define DS3DMODE_HEADRELATIVE 0x00000001u
#define DS3DMODE_DISABLE 0x00000002u
#define DS3D_IMMEDIATE 0x00000000u
#define DS3D_DEFERRED 0x00000001u
#define DS3D_DEFAULTMINDISTANCE 1.0f
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f
#define DS3D_DEFAULTCONEANGLE 360u
#define DS3D_DEFAULTCONEOUTSIDEVOLUME DSBVOLUME_MAX

// 3D algorithms: only plain panning is mixed; the others are accepted as it.
inline constexpr GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr GUID DS3DALG_NO_VIRTUALIZATION = {0x44530001, 0x3d, 0x416c, {'n', 'o', 'v', 'i', 'r', 't', 0, 0}};
inline constexpr GUID DS3DALG_HRTF_FULL = {0x44530002, 0x3d, 0x416c, {'h', 'r', 't', 'f', 'f', 0, 0, 0}};
inline constexpr GUID DS3DALG_HRTF_LIGHT = {0x44530003, 0x3d, 0x416c, {'h', 'r', 't', 'f', 'l', 0, 0, 0}};

inline constexpr IID IID_IDirectSound8 = {0x44530101, 0, 0, {'d', 's', '8', 0, 0, 0, 0, 0}};
inline constexpr IID IID_IDirectSoundBuffer = {0x44530102, 0, 0, {'d', 's', 'b', 0, 0, 0, 0, 0}};
inline constexpr IID IID_IDirectSound3DBuffer = {0x44530103, 0, 0, {'d', 's', '3', 'b', 0, 0, 0, 0}};
inline constexpr IID IID_IDirectSound3DListener = {0x44530104, 0, 0, {'d', 's', '3', 'l', 0, 0, 0, 0}};

// ---------------------------------------------------------------- records

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct DS3DBUFFER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    DWORD dwInsideConeAngle;
    DWORD dwOutsideConeAngle;
    D3DVECTOR vConeOrientation;
    LONG lConeOutsideVolume;
    float flMinDistance;
    float flMaxDistance;
    DWORD dwMode;
};
typedef DS3DBUFFER* LPDS3DBUFFER;
typedef const DS3DBUFFER* LPCDS3DBUFFER;

struct DS3DLISTENER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    float flDistanceFactor;
    float flRolloffFactor;
    float flDopplerFactor;
};
typedef DS3DLISTENER* LPDS3DLISTENER;

// ---------------------------------------------------------------- interfaces

struct IDirectSoundBuffer : IUnknown {
    // Secondary buffers only: DSBSTATUS_PLAYING (and _LOOPING) while it plays.
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
    // Primary buffer only: PCM, 1 or 2 channels, 8 or 16 bits, 100..200000 Hz;
    // changes the output's mixing rate.
    virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
    // Gives the bytes from offset (wrapping past the end into the second
    // part); DSBLOCK_ENTIREBUFFER gives the whole buffer. Unlock publishes
    // what was written to the buffer and all its duplicates.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                         LPDWORD bytes2, DWORD flags) = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
    // Plays from the current position; a playing buffer goes on playing.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Stops and keeps the position, so Play resumes.
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    // DSBFREQUENCY_ORIGINAL restores the format's rate.
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    // Attenuates the other side: -10000 left only, 10000 right only.
    virtual HRESULT SetPan(LONG pan) = 0;
    // Buffers are never lost here: nothing to restore.
    virtual HRESULT Restore() = 0;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound3DBuffer : IUnknown {
    virtual HRESULT GetAllParameters(LPDS3DBUFFER parameters) = 0;
    // Distances: gain falls as min / distance beyond the minimum and stays
    // at its value at the maximum beyond it, unless the buffer was made with
    // DSBCAPS_MUTE3DATMAXDISTANCE, which silences it there.
    virtual HRESULT SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply) = 0;
};
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;

struct IDirectSound3DListener : IUnknown {
    virtual HRESULT GetAllParameters(LPDS3DLISTENER parameters) = 0;
};
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;

struct IDirectSound8 : IUnknown {
    // DSBCAPS_PRIMARYBUFFER gives the primary buffer (3D listener with
    // DSBCAPS_CTRL3D; no format, no size). Otherwise a secondary buffer of
    // 4 bytes to 0x0FFFFFFF in PCM 8/16-bit, mono when DSBCAPS_CTRL3D.
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC description, LPDIRECTSOUNDBUFFER* buffer,
                                      LPUNKNOWN outer) = 0;
    // A new buffer over the same sound bytes, stopped at position 0, with
    // the original's format, volume and 3D parameters.
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};
typedef IDirectSound8* LPDIRECTSOUND8;

// Opens the default output (device null). Succeeds silent when no audio
// device opens; a device identifier other than null fails with DSERR_NODRIVER.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* directSound, LPUNKNOWN outer);
