// The battle screen's cursors "Resource\Cursor\cursor_*.dds": 32 x 32
// A8R8G8B8 pictures, each the same white arrow with a dark outline, its tip on
// the top-left pixel (the cursors' hot spot is (0, 0)), and a round badge at
// the lower right that tells the command: move, add, attack or edit.
#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace resgen {

namespace {

constexpr uint32_t kSize = 32;
constexpr int kSamples = 4;  // per pixel and axis

struct Point {
    float x, y;
};

struct Rgba {  // straight colour and coverage
    float r, g, b, a;
};

Rgba colour(uint32_t rgb) {
    return {static_cast<float>(rgb >> 16 & 0xFF) / 255.f, static_cast<float>(rgb >> 8 & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
}

const Rgba kWhite = colour(0xFFFFFF), kOutline = colour(0x101820);

float segmentDistance(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Signed distance to a closed polygon: negative inside.
template <std::size_t N>
float polygonDistance(Point p, const std::array<Point, N>& corners) {
    float distance = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const Point a = corners[i], b = corners[j];
        distance = std::min(distance, segmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -distance : distance;
}

// The pointer: 1.2 pixels of outline inside its edge; its tip lies just
// outside the picture, so that the corner pixel, the hot spot, is solid.
Rgba arrow(Point p) {
    static constexpr std::array<Point, 7> shape = {{
        {-1.2f, -2.6f}, {-0.4f, 19.2f}, {4.6f, 14.8f}, {8.0f, 22.f}, {10.8f, 20.8f}, {7.6f, 13.8f}, {13.8f, 13.6f},
    }};
    const float d = polygonDistance(p, shape);
    if (d < -1.2f) return kWhite;
    if (d < 0.f) return kOutline;
    return {0, 0, 0, 0};
}

constexpr Point kBadgeCentre{23.f, 23.f};
constexpr float kBadgeRadius = 8.4f;

// What a badge symbol puts at a point: nothing (the badge's colour shows),
// white or the outline's colour.
enum class Ink { none, white, dark };

// A disc of the badge's colour with the arrow's outline; the symbol, in
// badge coordinates (centre 0, 0), is drawn on it.
Rgba badge(Point p, Rgba fill, Ink (*symbol)(Point)) {
    const Point q{p.x - kBadgeCentre.x, p.y - kBadgeCentre.y};
    const float r = std::hypot(q.x, q.y);
    if (r > kBadgeRadius) return {0, 0, 0, 0};
    if (r > kBadgeRadius - 1.2f) return kOutline;
    switch (symbol(q)) {
    case Ink::white: return kWhite;
    case Ink::dark: return kOutline;
    case Ink::none: break;
    }
    return fill;
}

bool stroke(Point q, Point a, Point b, float halfWidth) { return segmentDistance(q, a, b) <= halfWidth; }

Ink white(bool on) { return on ? Ink::white : Ink::none; }

// Four arrow heads on a cross.
Ink moveSymbol(Point q) {
    constexpr float reach = 5.8f, head = 2.6f;
    if (stroke(q, {-reach + 1, 0}, {reach - 1, 0}, 0.75f) || stroke(q, {0, -reach + 1}, {0, reach - 1}, 0.75f))
        return Ink::white;
    // The head pointing right, turned for the others.
    const std::array<Point, 3> right = {{{reach, 0}, {reach - head, -head}, {reach - head, head}}};
    for (const Point axis : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
        const Point local{q.x * axis.x + q.y * axis.y, q.y * axis.x - q.x * axis.y};
        if (polygonDistance(local, right) < 0.f) return Ink::white;
    }
    return Ink::none;
}

Ink addSymbol(Point q) {
    return white(stroke(q, {-4.6f, 0}, {4.6f, 0}, 1.1f) || stroke(q, {0, -4.6f}, {0, 4.6f}, 1.1f));
}

// A ring with four ticks and a centre dot: a sight.
Ink attackSymbol(Point q) {
    const float r = std::hypot(q.x, q.y);
    if (std::abs(r - 3.9f) < 0.75f || r < 1.1f) return Ink::white;
    return white(stroke(q, {0, -6.4f}, {0, -4.6f}, 0.7f) || stroke(q, {0, 4.6f}, {0, 6.4f}, 0.7f) ||
                 stroke(q, {-6.4f, 0}, {-4.6f, 0}, 0.7f) || stroke(q, {4.6f, 0}, {6.4f, 0}, 0.7f));
}

// A pencil from the lower left to the upper right: white body, a dark band
// below its end and a sharpened white tip with a dark point.
Ink editSymbol(Point q) {
    static constexpr std::array<Point, 3> tip = {{{-5.6f, 5.6f}, {-4.6f, 1.4f}, {-1.4f, 4.6f}}};
    static constexpr std::array<Point, 3> lead = {{{-5.6f, 5.6f}, {-5.2f, 3.9f}, {-3.9f, 5.2f}}};
    if (polygonDistance(q, lead) < 0.f) return Ink::dark;
    if (polygonDistance(q, tip) < 0.f) return Ink::white;
    if (!stroke(q, {-3.0f, 3.0f}, {4.0f, -4.0f}, 1.75f)) return Ink::none;
    const float along = (q.x - q.y) / std::sqrt(2.f);  // 0 at the body's middle, up to the right
    return std::abs(along - 3.6f) < 0.55f ? Ink::dark : Ink::white;
}

// Arrow over badge, each 4 x 4 samples to the pixel.
Picture cursorPicture(Rgba badgeFill, Ink (*symbol)(Point)) {
    Picture picture{kSize, kSize, {}};
    picture.argb.reserve(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                  static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples};
                    Rgba c = arrow(p);
                    if (c.a == 0) c = badge(p, badgeFill, symbol);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            const float n = kSamples * kSamples;
            picture.argb.push_back(a == 0 ? 0u
                                          : channelByte(a / n) << 24 | channelByte(r / a) << 16 |
                                                channelByte(g / a) << 8 | channelByte(b / a));
        }
    return picture;
}

}  // namespace

void generateCursors(const GeneratorContext&, ResourceOutput& output) {
    struct Cursor {
        const char* name;
        uint32_t fill;
        Ink (*symbol)(Point);
    };
    // The window palette's teal, gold, red and blue.
    static constexpr std::array<Cursor, 4> cursors = {{
        {"Resource\\Cursor\\cursor_move.dds", 0x2AA7A0, moveSymbol},
        {"Resource\\Cursor\\cursor_add.dds", 0xD9A82C, addSymbol},
        {"Resource\\Cursor\\cursor_attack.dds", 0xD04A3C, attackSymbol},
        {"Resource\\Cursor\\cursor_edit.dds", 0x3F78C0, editSymbol},
    }};
    for (const Cursor& cursor : cursors)
        output.packed(0, cursor.name, ddsImage(cursorPicture(colour(cursor.fill), cursor.symbol), DdsFormat::argb));
}

}  // namespace resgen
