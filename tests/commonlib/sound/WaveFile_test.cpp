/*
 * Checks the percent-to-volume conversion and the RIFF parser behind WaveFile. The files are built
 * in memory from chunks, so a test can announce a size that differs from the bytes present. A good
 * file must give its format and sample bytes repeatedly, and a damaged one must fail to open and
 * leave no format.
 */
#include "tests/support/RiffBuilder.h"
#include "commonlib/sound/SoundVolume.h"
#include "commonlib/sound/WaveFile.h"

#include <gtest/gtest.h>

#include <sstream>

using QZCommonLib::WaveFile;
using riff::chunk;

namespace {

// The stream is gone when this returns, yet the tests go on to read and reset the file, so
// WaveFile must not need the stream after opening.
HRESULT open(WaveFile& wave, const std::string& bytes) {
    std::istringstream stream(bytes);
    return wave.openFromStream(stream, static_cast<uint32_t>(bytes.size()));
}

}  // namespace

TEST(SoundVolume, PercentToHundredthsOfADecibel) {
    const struct {
        int percent;
        LONG volume;
    } table[] = {{100, 0}, {50, -602}, {10, -2000}, {1, -4000}, {0, -10000}, {-3, -10000}, {250, 0}, {70, -309}};
    // The values follow 2000 * log10(percent / 100) cut toward zero: 70 gives -309.8 and so -309.
    // Zero and below give -10000, and anything above 100 counts as 100.
    for (const auto& row : table) EXPECT_EQ(QZCommonLib::volumeFromPercent(row.percent), row.volume) << row.percent;
}

TEST(WaveFile, ReadsTheFormatAndTheDataChunkAgainAndAgain) {
    // The LIST chunk has an odd length of 7, and RIFF pads such chunks to an even size, so the
    // parser must step over the pad byte to find fmt.
    const std::string bytes = riff::wave(chunk("LIST", "INFOxyz") + chunk("fmt ", riff::format(1, 1, 22050, 16)) +
                                         chunk("data", "abcdef"));
    WaveFile wave;
    ASSERT_EQ(open(wave, bytes), S_OK);
    const WAVEFORMATEX* f = wave.getFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f->nChannels, 1);
    EXPECT_EQ(f->nSamplesPerSec, 22050u);
    EXPECT_EQ(f->nBlockAlign, 2);
    EXPECT_EQ(f->wBitsPerSample, 16);
    EXPECT_EQ(f->cbSize, 0);
    EXPECT_EQ(wave.getSize(), 6u);
    BYTE out[16];
    DWORD read = 0;
    ASSERT_EQ(wave.read(out, 4, &read), S_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), read), "abcd");
    ASSERT_EQ(wave.read(out, 16, &read), S_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), read), "ef");  // never past the chunk
    ASSERT_EQ(wave.resetFile(), S_OK);
    ASSERT_EQ(wave.read(out, 16, &read), S_OK);
    EXPECT_EQ(read, 6u);
    wave.close();
    EXPECT_EQ(wave.getFormat(), nullptr);
}

TEST(WaveFile, KeepsTheExtraBytesOfOtherFormats) {
    std::string fmt = riff::format(2, 1, 22050, 4);
    riff::put16(fmt, 4);
    fmt += "wxyz";
    WaveFile wave;
    ASSERT_EQ(open(wave, riff::wave(chunk("fmt ", fmt) + chunk("data", "ab"))), S_OK);
    ASSERT_NE(wave.getFormat(), nullptr);
    EXPECT_EQ(wave.getFormat()->wFormatTag, 2);
    // Asserted because the next line reads four bytes directly behind the structure, where the
    // extra bytes of a format are kept.
    ASSERT_EQ(wave.getFormat()->cbSize, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave.getFormat() + 1), 4), "wxyz");
}

TEST(WaveFile, RefusesFilesWhoseChunksDoNotHold) {
    const std::string pcm = riff::format(1, 1, 22050, 16);
    std::string shortExtra = riff::format(2, 1, 22050, 4);
    riff::put16(shortExtra, 40);  // 40 extra bytes announced, 2 present
    shortExtra += "ab";
    // The third argument of chunk replaces the announced size, while the bytes stay as they are.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not RIFF", "RIFX" + riff::wave(chunk("fmt ", pcm) + chunk("data", "ab")).substr(4)},
        {"not WAVE", chunk("RIFF", "AVI " + chunk("fmt ", pcm) + chunk("data", "ab"))},
        {"no fmt", riff::wave(chunk("data", "ab"))},
        {"fmt under 16 bytes", riff::wave(chunk("fmt ", pcm.substr(0, 14)) + chunk("data", "ab"))},
        {"no extra-size word", riff::wave(chunk("fmt ", riff::format(2, 1, 22050, 4)) + chunk("data", "ab"))},
        {"extra bytes past fmt", riff::wave(chunk("fmt ", shortExtra) + chunk("data", "ab"))},
        {"no data", riff::wave(chunk("fmt ", pcm))},
        {"data larger than the file", riff::wave(chunk("fmt ", pcm) + chunk("data", "ab", 1 << 20))},
        {"fmt larger than the file", riff::wave(chunk("fmt ", pcm, 0x7ffffff0) + chunk("data", "ab"))},
        {"RIFF larger than the file", riff::wave(chunk("fmt ", pcm) + chunk("data", "ab"), 4000)},
        {"empty", ""},
    };
    // A fresh object for each row keeps a format from an earlier row out of the check. In the "no
    // data" row the fmt chunk is good, and still no format may remain.
    for (const auto& c : cases) {
        WaveFile wave;
        EXPECT_EQ(open(wave, c.bytes), E_FAIL) << c.what;
        EXPECT_EQ(wave.getFormat(), nullptr) << c.what;
    }
    // A stream that ends before the size it was given.
    const std::string good = riff::pcmWave(1, 22050, {1, 2, 3});
    std::istringstream stream(good);
    WaveFile wave;
    EXPECT_EQ(wave.openFromStream(stream, static_cast<uint32_t>(good.size() + 1)), E_FAIL);
}
