// winmm multimedia file I/O, as far as RIFF WAVE data is read with it: the
// memory I/O procedure only (a caller-owned buffer), reading, seeking and
// descending into RIFF chunks. Every chunk is checked against the bytes that
// hold it, so a chunk size that lies fails the descend like a missing chunk.
#pragma once

#include "win32_types.h"

typedef DWORD FOURCC;
typedef char* HPSTR;
typedef UINT MMRESULT;
typedef struct HMMIO__* HMMIO;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_INVALPARAM 11u
#define MMIOERR_FILENOTFOUND 257u
#define MMIOERR_CANNOTREAD 261u
#define MMIOERR_CANNOTSEEK 264u
#define MMIOERR_CHUNKNOTFOUND 265u

#define MMIO_READ 0x00000000u
#define MMIO_ALLOCBUF 0x00010000u
#define MMIO_FINDCHUNK 0x0010u
#define MMIO_FINDRIFF 0x0020u
#define MMIO_FINDLIST 0x0040u

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

struct MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;
    void* pIOProc;
    UINT wErrorRet;
    HANDLE htask;
    LONG cchBuffer;
    HPSTR pchBuffer;
    HPSTR pchNext;
    HPSTR pchEndRead;
    HPSTR pchEndWrite;
    LONG lBufOffset;
    LONG lDiskOffset;
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;

struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

// ---------------------------------------------------------------- wave format

#define WAVE_FORMAT_PCM 1

// 18 bytes as on Windows (packed); cbSize extra bytes may follow it in memory.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

// ---------------------------------------------------------------- file I/O

// Opens the memory block info->pchBuffer of info->cchBuffer bytes for reading
// (fccIOProc must be FOURCC_MEM and fileName null: files on disk are not
// opened this way). The block must outlive the handle. Null on failure, with
// the reason in info->wErrorRet.
HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags);
MMRESULT mmioClose(HMMIO mmio, UINT flags);
// Copies up to count bytes from the current position; returns the number
// copied (0 at the end) or -1 for a bad handle or a negative count.
LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG count);
// Returns the new position, or -1 when it would leave the block.
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);
// Reads the chunk header at the current position, or with MMIO_FINDCHUNK,
// MMIO_FINDRIFF or MMIO_FINDLIST skips chunks until one with the wanted id
// (and form type, chunk->fccType) is found, never past the end of parent.
// On success the position is the chunk's data (after the form type of a RIFF
// or LIST chunk). A chunk whose size runs past the block or its parent is not
// found.
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
