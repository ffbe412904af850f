// The pack archive format, shared by the reader (PackArchive) and the writer
// (PackWriter) so that both scramble and lay out the same way.
//
// All integers little-endian:
//   0   magic 1    'P' tables and names plain, 'C' scrambled
//   1   magic 2    'K' entries stored, 'Z' every entry a zlib stream
//   2   major      signed 8-bit
//   3   minor      signed 8-bit
//   4   base       u32, file offset of the entry data
//   8   reserved
//   12  table seed u32, keystream seed of scrambled tables
//   16  number     s32, equals the four digits of the file name
//   20  count n    u32
//   24  name offsets, data offsets (from base), sizes (inflated in 'Z'): 4n bytes each
//   24+12n         names blob: zero-terminated cp932 names
//   base           entry data
// From version word 4 on, header bytes 4-23 are XORed with the low bytes of a
// BasicRandom seeded with headerSeed. Scrambled tables use one BasicRandom
// seeded with the table seed, run on in file order over the three tables
// (two draws a word) and then the blob (one draw a byte).
#pragma once

#include "commonlib/base/LittleEndian.h"
#include "commonlib/base/Random.h"

#include <cstddef>
#include <cstdint>

namespace QZCommonLib::packformat {

constexpr size_t headerSize = 24;
constexpr uint32_t headerSeed = 0x51A7C0DEu;
// Header bytes 4-23 are scrambled from this version word on.
constexpr uint32_t scrambledHeaderVersion = 4;
// The newest version this reader knows: 0.4.
constexpr int8_t currentMajor = 0;
constexpr int8_t currentMinor = 4;

constexpr char plainTables = 'P';
constexpr char scrambledTables = 'C';
constexpr char storedEntries = 'K';
constexpr char deflatedEntries = 'Z';

// Header field offsets.
constexpr size_t magic1Offset = 0;
constexpr size_t magic2Offset = 1;
constexpr size_t majorOffset = 2;
constexpr size_t minorOffset = 3;
constexpr size_t baseOffset = 4;
constexpr size_t tableSeedOffset = 12;
constexpr size_t numberOffset = 16;
constexpr size_t countOffset = 20;

// (major sign-extended << 16) | (minor sign-extended, low 16 bits).
constexpr uint32_t versionWord(int8_t major, int8_t minor) {
    return (static_cast<uint32_t>(static_cast<int32_t>(major)) << 16) |
           (static_cast<uint32_t>(static_cast<int32_t>(minor)) & 0xFFFFu);
}

using QZCommonLib::readLE32;
using QZCommonLib::writeLE32;

// Each word ^= (first draw << 16) | second draw.
inline void xorWordsWithRandom(uint32_t* words, size_t count, IRandom& random) {
    for (size_t i = 0; i < count; ++i) {
        const auto high = static_cast<uint32_t>(random.next());
        const auto low = static_cast<uint32_t>(random.next());
        words[i] ^= (high << 16) | low;
    }
}

// Each byte ^= the low byte of one draw.
inline void xorBytesWithRandom(uint8_t* bytes, size_t count, IRandom& random) {
    for (size_t i = 0; i < count; ++i) bytes[i] ^= static_cast<uint8_t>(random.next());
}

// Scrambles or descrambles (the same operation) header bytes 4-23 when the
// header's version word asks for it.
inline void xorHeader(uint8_t* header) {
    const uint32_t version =
        versionWord(static_cast<int8_t>(header[majorOffset]), static_cast<int8_t>(header[minorOffset]));
    if (version < scrambledHeaderVersion) return;
    BasicRandom random(headerSeed);
    xorBytesWithRandom(header + 4, headerSize - 4, random);
}

}  // namespace QZCommonLib::packformat
