// Writers of the sample data set's sound files: RIFF WAVE (mono 16-bit PCM,
// as the sound bank accepts) and Windows Media Audio in an ASF file (FFmpeg's
// asf muxer and wmav2 encoder), both byte-for-byte the same on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace resgen {

// A RIFF WAVE image: "fmt " (PCM, 1 channel, 16 bits) and "data".
std::string waveImage(const std::vector<int16_t>& samples, int rate);

// Stereo samples, interleaved left and right, in -1..1.
struct StereoSamples {
    int rate = 44100;
    std::vector<float> interleaved;
    size_t frames() const { return interleaved.size() / 2; }
};

// Encodes to WMA version 2 at the given bit rate in an ASF file. Throws
// std::runtime_error when FFmpeg cannot encode it or the file cannot be
// written.
std::string wmaImage(const StereoSamples& music, int bitRate = 128000);
void writeWma(const std::filesystem::path& path, const StereoSamples& music, int bitRate = 128000);

}  // namespace resgen
