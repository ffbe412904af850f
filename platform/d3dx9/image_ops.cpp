/*
 * Turns requested sizes and level counts into real ones, clears colour-keyed texels and scales a
 * level to another size. Averaging and interpolation share one path: taps lists the source texels
 * and weights for each output position along one axis, and resample applies those lists across the
 * rows and then down the columns. Sums stay in floating point between the passes, so rounding to
 * bytes happens once, in pack.
 */
#include "image_ops.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace platform::d3dx {
namespace {

using Texel = std::array<float, 4>;  // B, G, R, A

Texel unpack(uint32_t c) {
    return {static_cast<float>(c & 0xFF), static_cast<float>(c >> 8 & 0xFF), static_cast<float>(c >> 16 & 0xFF),
            static_cast<float>(c >> 24)};
}

uint32_t pack(const Texel& t) {
    uint32_t c = 0;
    for (int i = 0; i < 4; ++i)
        c |= static_cast<uint32_t>(std::clamp(std::lround(t[i]), 0L, 255L)) << (8 * i);
    return c;
}

struct Tap {
    uint32_t index;
    float weight;
};

// For each of `to` output positions, the source positions of `from` and their
// weights: box coverage when shrinking, linear interpolation otherwise.
std::vector<std::vector<Tap>> taps(uint32_t from, uint32_t to) {
    std::vector<std::vector<Tap>> out(to);
    const double scale = static_cast<double>(from) / to;
    for (uint32_t i = 0; i < to; ++i) {
        if (to < from) {
            const double start = i * scale, end = (i + 1) * scale;
            // Shrinking 3 to 2 gives scale 1.5: output 0 spans 0 to 1.5 and takes texel 0 with
            // weight 2/3 and texel 1 with 1/3. The test against from stops a rounded-up end from
            // reaching past the last texel.
            for (auto s = static_cast<uint32_t>(start); s < end && s < from; ++s) {
                const double covered = std::min<double>(end, s + 1) - std::max<double>(start, s);
                out[i].push_back({s, static_cast<float>(covered / scale)});
            }
        } else {
            // Texel centres lie at half positions, hence the two 0.5 terms. Growing 2 to 4, output
            // 1 has centre 0.25: texel 0 weighs 0.75 and texel 1 weighs 0.25. The clamp repeats
            // the edge texels.
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(from - 1));
            const auto s = static_cast<uint32_t>(centre);
            const auto f = static_cast<float>(centre - s);
            out[i].push_back({s, 1 - f});
            if (s + 1 < from) out[i].push_back({s + 1, f});
        }
    }
    return out;
}

}  // namespace

void applyColourKey(std::vector<uint32_t>& argb, uint32_t key) {
    if (key == 0) return;
    std::replace(argb.begin(), argb.end(), key, 0u);
}

uint32_t textureSide(uint32_t requested, uint32_t fileSide) {
    // A file side of 100 becomes 128 here and stays 100 in the next case; an explicit size is
    // returned unrounded.
    if (requested == 0 || requested == sizeDefault) return std::bit_ceil(fileSide);
    if (requested == sizeDefaultNonPow2 || requested == sizeFromFile) return fileSide;
    return requested;
}

uint32_t textureLevels(uint32_t requested, uint32_t width, uint32_t height, uint32_t fileLevels) {
    // The chain halves the longer side down to 1, so 256 x 64 has 9 levels.
    const auto full = static_cast<uint32_t>(std::bit_width(std::max(width, height)));
    if (requested == 0 || requested == sizeDefault) return full;
    // Tested before the plain minimum, which would take this huge marker as a request for the full
    // chain.
    if (requested == sizeFromFile) return std::clamp(fileLevels, 1u, full);
    return std::min(requested, full);
}

ImageLevel resample(const ImageLevel& src, uint32_t width, uint32_t height, uint32_t filter) {
    ImageLevel out;
    out.width = width;
    out.height = height;
    if (width == src.width && height == src.height) {
        // Only the texels are copied; the compressed blocks are left out of the result.
        out.argb = src.argb;
        return out;
    }
    out.argb.assign(static_cast<size_t>(width) * height, 0);
    // Only the low byte names the filter; higher flag bits are ignored.
    const uint32_t kind = filter & 0xFF;
    if (kind == filterNone || kind == filterPoint) {
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t sx = x, sy = y;
                if (kind == filterPoint) {
                    // Rounds down, so shrinking 4 to 2 takes texels 0 and 2. The 64-bit product
                    // cannot wrap.
                    sx = static_cast<uint32_t>(static_cast<uint64_t>(x) * src.width / width);
                    sy = static_cast<uint32_t>(static_cast<uint64_t>(y) * src.height / height);
                } else if (x >= src.width || y >= src.height) {
                    // Outside the source the texel keeps the zero assigned above.
                    continue;
                }
                out.argb[static_cast<size_t>(y) * width + x] = src.argb[static_cast<size_t>(sy) * src.width + sx];
            }
        }
        return out;
    }
    // Separable: rows first into a width x src.height buffer, then columns.
    const auto across = taps(src.width, width), down = taps(src.height, height);
    std::vector<Texel> rows(static_cast<size_t>(width) * src.height);
    for (uint32_t y = 0; y < src.height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            Texel sum{};
            for (const Tap& t : across[x]) {
                const Texel s = unpack(src.argb[static_cast<size_t>(y) * src.width + t.index]);
                for (int i = 0; i < 4; ++i) sum[i] += s[i] * t.weight;
            }
            rows[static_cast<size_t>(y) * width + x] = sum;
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            Texel sum{};
            for (const Tap& t : down[y]) {
                const Texel& s = rows[static_cast<size_t>(t.index) * width + x];
                for (int i = 0; i < 4; ++i) sum[i] += s[i] * t.weight;
            }
            out.argb[static_cast<size_t>(y) * width + x] = pack(sum);
        }
    }
    return out;
}

}  // namespace platform::d3dx
