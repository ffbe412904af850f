// A RIFF WAVE file held in memory and read through the multimedia I/O
// functions: its format and the bytes of its data chunk.
#pragma once

#include <windows.h>

#include <cstdint>
#include <istream>
#include <vector>

namespace QZCommonLib {

class WaveFile {
public:
    WaveFile();
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // Copies size bytes of the stream into the object and parses them: a
    // "RIFF" chunk of form "WAVE" holding a "fmt " chunk (at least 16 bytes;
    // the extra bytes of a non-PCM format must fit in it) and a "data" chunk,
    // every chunk inside the bytes that hold it. E_FAIL when the stream gives
    // fewer bytes or the file is not such a WAVE file; the object is then
    // closed.
    HRESULT openFromStream(std::istream& stream, uint32_t size);
    // Copies up to size bytes of the data chunk from the current place;
    // bytesRead (may be null) gets the count, 0 at the end of the data.
    HRESULT read(BYTE* buffer, DWORD size, DWORD* bytesRead);
    // Back to the start of the data chunk.
    HRESULT resetFile();
    HRESULT close();

    // The format (followed by its cbSize extra bytes), null while not open.
    const WAVEFORMATEX* getFormat() const;
    // Bytes in the data chunk.
    DWORD getSize() const { return size_; }

private:
    HRESULT readMmio();

    std::vector<BYTE> format_;  // WAVEFORMATEX then its extra bytes
    HMMIO mmio_ = nullptr;
    MMCKINFO riff_{};
    MMCKINFO data_{};
    DWORD size_ = 0;
    MMIOINFO info_{};
    DWORD dataRead_ = 0;  // bytes of the data chunk read since the last reset
    std::vector<char> bytes_;
};

}  // namespace QZCommonLib
