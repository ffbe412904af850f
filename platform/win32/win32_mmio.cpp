// Multimedia file I/O over a memory block.
#include "win32_mmio.h"

#include <algorithm>
#include <cstring>

// Serves RIFF data from a caller's memory block through a handle that holds the block's pointer,
// its size and one shared position. mmioOpen makes the handle without copying the bytes, and
// mmioClose frees the handle but not the block. Reading, seeking and descending move the position
// and keep it between 0 and size, which the unsigned subtraction in mmioRead depends on. A failed
// seek or descend leaves it unchanged.
struct HMMIO__ {
    const BYTE* data;
    DWORD size;
    DWORD position;
};

namespace {

// Builds the value byte by byte, so the header may lie at an odd address and the host's byte order
// does not matter: 24 00 00 00 gives 0x24.
DWORD readLittle32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
    if (info == nullptr) return nullptr;
    // A negative cchBuffer must be refused here, because the cast to DWORD below would turn it
    // into a huge size.
    if (fileName != nullptr || info->fccIOProc != FOURCC_MEM || info->pchBuffer == nullptr ||
        info->cchBuffer < 0 || (flags & MMIO_ALLOCBUF) != 0) {
        info->wErrorRet = MMSYSERR_INVALPARAM;
        return nullptr;
    }
    info->wErrorRet = MMSYSERR_NOERROR;
    auto* mmio = new HMMIO__{reinterpret_cast<const BYTE*>(info->pchBuffer), static_cast<DWORD>(info->cchBuffer), 0};
    info->hmmio = mmio;
    return mmio;
}

MMRESULT mmioClose(HMMIO mmio, UINT) {
    if (mmio == nullptr) return MMSYSERR_INVALHANDLE;
    delete mmio;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG count) {
    if (mmio == nullptr || count < 0 || (buffer == nullptr && count > 0)) return -1;
    const DWORD n = std::min<DWORD>(static_cast<DWORD>(count), mmio->size - mmio->position);
    if (n > 0) std::memcpy(buffer, mmio->data + mmio->position, n);
    mmio->position += n;
    return static_cast<LONG>(n);
}

LONG mmioSeek(HMMIO mmio, LONG offset, int origin) {
    if (mmio == nullptr) return -1;
    long long base = 0;
    if (origin == SEEK_CUR)
        base = mmio->position;
    else if (origin == SEEK_END)
        base = mmio->size;
    else if (origin != SEEK_SET)
        return -1;
    // The 64-bit sum keeps a large offset from wrapping before the range check. A target equal to
    // size is allowed: it is the end, where mmioRead returns 0.
    const long long target = base + offset;
    if (target < 0 || target > mmio->size) return -1;
    mmio->position = static_cast<DWORD>(target);
    return static_cast<LONG>(target);
}

MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
    if (mmio == nullptr) return MMSYSERR_INVALHANDLE;
    if (chunk == nullptr) return MMSYSERR_INVALPARAM;
    // Chunks are searched up to the end of the parent's data, or of the block.
    unsigned long long end = mmio->size;
    if (parent != nullptr) end = std::min<unsigned long long>(end, 0ull + parent->dwDataOffset + parent->cksize);

    FOURCC wantedId = 0;
    const bool find = (flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST)) != 0;
    if (flags & MMIO_FINDRIFF)
        wantedId = FOURCC_RIFF;
    else if (flags & MMIO_FINDLIST)
        wantedId = FOURCC_LIST;
    else if (flags & MMIO_FINDCHUNK)
        wantedId = chunk->ckid;
    const bool matchType = (flags & (MMIO_FINDRIFF | MMIO_FINDLIST)) != 0;

    unsigned long long at = mmio->position;
    for (;;) {
        if (at + 8 > end) return MMIOERR_CHUNKNOTFOUND;
        const BYTE* header = mmio->data + at;
        const FOURCC id = readLittle32(header);
        const DWORD size = readLittle32(header + 4);
        const unsigned long long dataStart = at + 8;
        const unsigned long long dataEnd = dataStart + size;
        if (dataEnd > end) return MMIOERR_CHUNKNOTFOUND;
        const bool hasType = id == FOURCC_RIFF || id == FOURCC_LIST;
        if (hasType && size < 4) return MMIOERR_CHUNKNOTFOUND;
        const FOURCC type = hasType ? readLittle32(header + 8) : 0;
        if (!find || (id == wantedId && (!matchType || type == chunk->fccType))) {
            chunk->ckid = id;
            chunk->cksize = size;
            chunk->fccType = type;
            chunk->dwDataOffset = static_cast<DWORD>(dataStart);
            chunk->dwFlags = 0;
            // dwDataOffset stays at the type while the position moves past it. For a RIFF header
            // at 0 with size 36 they are 8 and 12, and as a parent the chunk ends the search at
            // 44.
            mmio->position = static_cast<DWORD>(dataStart + (hasType ? 4 : 0));
            return MMSYSERR_NOERROR;
        }
        // Chunks are padded to an even size.
        at = dataEnd + (size & 1);
    }
}
