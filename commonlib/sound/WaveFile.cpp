/*
 * Reads a WAV file held in memory through the Windows multimedia I/O functions. openFromStream()
 * copies the stream into bytes_, opens that memory, parses the format chunk once and moves to the
 * samples. read() then delivers the data chunk piece by piece, and resetFile() returns to its
 * start as often as needed. A failed open closes everything again, so getFormat() is null
 * afterwards.
 */
#include "commonlib/sound/WaveFile.h"

#include "commonlib/base/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace QZCommonLib {
namespace {

// Reads exactly n bytes at the current place.
bool readExactly(HMMIO mmio, void* out, LONG n) {
    return mmioRead(mmio, static_cast<HPSTR>(out), n) == n;
}

}  // namespace

WaveFile::WaveFile() = default;

WaveFile::~WaveFile() { close(); }

HRESULT WaveFile::openFromStream(std::istream& stream, uint32_t size) {
    close();
    if (size > 0x7fffffffu) return E_FAIL;  // beyond what the I/O functions address
    // mmio_ works directly on this memory, so bytes_ must not be resized or freed until
    // mmioClose().
    bytes_.resize(size);
    stream.read(bytes_.data(), static_cast<std::streamsize>(size));
    if (static_cast<uint32_t>(stream.gcount()) != size) {
        close();
        return E_FAIL;
    }
    info_ = MMIOINFO{};
    info_.fccIOProc = FOURCC_MEM;
    info_.pchBuffer = bytes_.data();
    info_.cchBuffer = static_cast<LONG>(size);
    mmio_ = mmioOpen(nullptr, &info_, MMIO_READ);
    if (mmio_ == nullptr || FAILED(readMmio()) || FAILED(resetFile())) {
        close();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT WaveFile::readMmio() {
    riff_ = MMCKINFO{};
    riff_.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    // The RIFF chunk found here is kept in riff_, as it bounds the searches for the chunks inside
    // it.
    if (mmioDescend(mmio_, &riff_, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return E_FAIL;

    MMCKINFO fmt{};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(mmio_, &fmt, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
    // 16 bytes are the fields every format shares; the extra-size word is read only for formats
    // other than PCM.
    if (fmt.cksize < 16) return E_FAIL;
    BYTE pcm[16];
    if (!readExactly(mmio_, pcm, 16)) return E_FAIL;

    WAVEFORMATEX format{};
    format.wFormatTag = readLE16(pcm);
    format.nChannels = readLE16(pcm + 2);
    format.nSamplesPerSec = readLE32(pcm + 4);
    format.nAvgBytesPerSec = readLE32(pcm + 8);
    format.nBlockAlign = readLE16(pcm + 12);
    format.wBitsPerSample = readLE16(pcm + 14);
    std::vector<BYTE> extra;
    if (format.wFormatTag != WAVE_FORMAT_PCM) {
        // The extra-size word and that many bytes, all inside the chunk.
        BYTE word[2];
        if (fmt.cksize < 18 || !readExactly(mmio_, word, 2)) return E_FAIL;
        format.cbSize = readLE16(word);
        // 18 bytes are used up by the fields and the size word: a 50-byte chunk allows 32 extra
        // bytes, and 33 is refused.
        if (format.cbSize > fmt.cksize - 18) return E_FAIL;
        extra.resize(format.cbSize);
        if (format.cbSize > 0 && !readExactly(mmio_, extra.data(), format.cbSize)) return E_FAIL;
    }
    // The extra bytes must directly follow the structure, as users of a WAVEFORMATEX expect, so
    // both share one block that getFormat() points into.
    format_.resize(sizeof(WAVEFORMATEX) + extra.size());
    std::memcpy(format_.data(), &format, sizeof(WAVEFORMATEX));
    if (!extra.empty()) std::memcpy(format_.data() + sizeof(WAVEFORMATEX), extra.data(), extra.size());
    return S_OK;
}

HRESULT WaveFile::resetFile() {
    if (mmio_ == nullptr) return E_FAIL;
    // Past "RIFF", its size and the form type, then find the data chunk.
    if (mmioSeek(mmio_, static_cast<LONG>(riff_.dwDataOffset + sizeof(FOURCC)), SEEK_SET) < 0) return E_FAIL;
    data_ = MMCKINFO{};
    data_.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(mmio_, &data_, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
    size_ = data_.cksize;
    dataRead_ = 0;
    return S_OK;
}

HRESULT WaveFile::read(BYTE* buffer, DWORD size, DWORD* bytesRead) {
    if (bytesRead != nullptr) *bytesRead = 0;
    if (mmio_ == nullptr) return E_FAIL;
    if (buffer == nullptr) return E_INVALIDARG;
    // Stops at the end of the data chunk, so later chunks are not played as samples: with 1000
    // bytes, 900 read and 400 asked, 100 are wanted. At the end the result is S_OK with 0 bytes,
    // which CSound's fill loop relies on.
    const DWORD wanted = std::min(size, data_.cksize - dataRead_);
    const LONG got = mmioRead(mmio_, reinterpret_cast<HPSTR>(buffer), static_cast<LONG>(wanted));
    if (got < 0) return E_FAIL;
    dataRead_ += static_cast<DWORD>(got);
    if (bytesRead != nullptr) *bytesRead = static_cast<DWORD>(got);
    return S_OK;
}

HRESULT WaveFile::close() {
    // Closed before bytes_ is freed, since it still refers to that memory. Repeated calls are
    // harmless because mmio_ is null after the first.
    if (mmio_ != nullptr) mmioClose(mmio_, 0);
    mmio_ = nullptr;
    format_.clear();
    bytes_.clear();
    bytes_.shrink_to_fit();
    size_ = 0;
    dataRead_ = 0;
    return S_OK;
}

// The pointer is valid only until the next close() or openFromStream().
const WAVEFORMATEX* WaveFile::getFormat() const {
    return format_.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(format_.data());
}

}  // namespace QZCommonLib
