/*
 * Drives the mmio functions over RIFF data held in memory. Memory opens a handle on a string of
 * bytes and findWaveChunks walks it as a wave reader would. The tests cover what can be opened,
 * searching and reading good data, and sizes that do not fit.
 */
#include "tests/support/RiffBuilder.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using riff::chunk;

// Owns both the bytes and the handle opened on them. The destructor closes the handle before the
// members go, so the buffer outlives it. Use it in place, as a copy would close the same handle
// again.
class Memory {
public:
    explicit Memory(std::string bytes) : bytes_(std::move(bytes)) {
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = bytes_.data();
        info.cchBuffer = static_cast<LONG>(bytes_.size());
        mmio_ = mmioOpen(nullptr, &info, MMIO_READ);
    }
    ~Memory() { mmioClose(mmio_, 0); }
    HMMIO get() const { return mmio_; }

private:
    std::string bytes_;
    HMMIO mmio_;
};

// Descends RIFF/WAVE, then finds "fmt " and "data" in it the way a wave reader does.
MMRESULT findWaveChunks(HMMIO mmio, MMCKINFO& data) {
    MMCKINFO riffChunk{};
    riffChunk.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (MMRESULT r = mmioDescend(mmio, &riffChunk, nullptr, MMIO_FINDRIFF)) return r;
    MMCKINFO fmt{};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (MMRESULT r = mmioDescend(mmio, &fmt, &riffChunk, MMIO_FINDCHUNK)) return r;
    // The search for "fmt " left the position inside that chunk. dwDataOffset points at the four
    // bytes of the form type, so 4 more is the first chunk, and "data" is found on either side of
    // "fmt ".
    if (mmioSeek(mmio, static_cast<LONG>(riffChunk.dwDataOffset + 4), SEEK_SET) < 0) return MMIOERR_CANNOTSEEK;
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    return mmioDescend(mmio, &data, &riffChunk, MMIO_FINDCHUNK);
}

}  // namespace

TEST(Mmio, OpensOnlyMemoryBlocks) {
    char byte = 0;
    MMIOINFO info{};
    info.pchBuffer = &byte;
    info.cchBuffer = 1;
    info.fccIOProc = mmioFOURCC('D', 'O', 'S', ' ');
    EXPECT_EQ(mmioOpen(nullptr, &info, MMIO_READ), nullptr);
    // The handle is just null on failure; the reason comes back in the caller's MMIOINFO.
    EXPECT_EQ(info.wErrorRet, MMSYSERR_INVALPARAM);
    info.fccIOProc = FOURCC_MEM;
    char name[] = "file.wav";
    EXPECT_EQ(mmioOpen(name, &info, MMIO_READ), nullptr);
    HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
    ASSERT_NE(mmio, nullptr);
    EXPECT_EQ(info.hmmio, mmio);
    EXPECT_EQ(mmioClose(mmio, 0), MMSYSERR_NOERROR);
}

TEST(Mmio, FindsChunksPastOddPaddedOnesAndReadsTheirData) {
    // "LIST" holds 7 bytes and "junk" 3. RIFF pads odd chunks with a byte that their size leaves
    // out, so a search that ignored it would miss the next header.
    const std::string body = chunk("LIST", "INFOabc") + chunk("fmt ", std::string(16, 'f')) +
                             chunk("junk", "xyz") + chunk("data", "0123456789");
    Memory m(riff::wave(body));
    MMCKINFO data{};
    ASSERT_EQ(findWaveChunks(m.get(), data), MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, 10u);
    char out[16] = {};
    EXPECT_EQ(mmioRead(m.get(), out, 4), 4);
    EXPECT_EQ(std::string(out, 4), "0123");
    // Reads stop at the end of the block.
    EXPECT_EQ(mmioRead(m.get(), out, 16), 6);
    // At the end a read gives 0, not an error.
    EXPECT_EQ(mmioRead(m.get(), out, 16), 0);
    EXPECT_EQ(mmioSeek(m.get(), 1, SEEK_END), -1);
    EXPECT_EQ(mmioSeek(m.get(), -1, SEEK_SET), -1);
    // The refused seeks leave the handle usable.
    EXPECT_EQ(mmioSeek(m.get(), 0, SEEK_SET), 0);
}

TEST(Mmio, ChunksThatDoNotFitAreNotFound) {
    const std::string fmt = chunk("fmt ", std::string(16, 'f'));
    // The number passed to some helpers replaces the true size. A data size of 6 with "xy"
    // appended fits the block but not its RIFF chunk. For the wrapping case, the 8 header bytes
    // plus 0xfffffff8 give 0 in 32 bits, so the chunk would seem to end where it starts.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no data chunk", riff::wave(fmt)},
        {"not a WAVE form", chunk("RIFF", "AVI " + fmt + chunk("data", "ab"))},
        {"RIFF larger than the block", riff::wave(fmt + chunk("data", "abcd"), 1000)},
        {"data larger than the block", riff::wave(fmt + chunk("data", "abcd", 0x7fffffff))},
        {"data past its RIFF", riff::wave(fmt + chunk("data", "abcd", 6)) + "xy"},
        {"fmt size wraps the offset", riff::wave(chunk("fmt ", "", 0xfffffff8u) + chunk("data", "ab"))},
        {"chunk header cut short", riff::wave(fmt + "dat")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        Memory m(c.bytes);
        MMCKINFO data{};
        // Whatever is wrong with the sizes, the reader sees the same answer as for a chunk that is
        // absent.
        EXPECT_EQ(findWaveChunks(m.get(), data), MMIOERR_CHUNKNOTFOUND) << c.what;
    }
}
