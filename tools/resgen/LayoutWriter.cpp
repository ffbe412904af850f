/*
 * Parses a text description of a menu layout and serialises the result as a binary map and an
 * atlas image. parseLayout hands each line to a Fields reader, and the record's first word picks
 * the function that consumes the rest. Painting records change the atlas at once, so they must
 * follow the atlas record, and later ones cover earlier ones. Elements join the latest animation
 * and placements the latest element, so the order of lines carries the structure. mapFile and
 * atlasFile then only read the finished Layout.
 */
#include "tools/resgen/LayoutWriter.h"

#include "tools/resgen/TextPainting.h"

#include <cp932.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace resgen {

namespace {

// Reads one line field by field from its own copy of the text. It keeps the line number so that
// fail can name the place.
class Fields {
public:
    Fields(const std::string& line, int number) : in_(line), number_(number) {}

    bool more() {
        // Skipping blanks first makes trailing spaces count as the end of the line. At the end
        // this sets the eof state, which is what the test looks at.
        in_ >> std::ws;
        return !in_.eof();
    }
    std::string word() {
        std::string w;
        if (!(in_ >> w)) fail("missing field");
        return w;
    }
    template <class T>
    T number() {
        T value{};
        if (!(in_ >> value)) fail("bad number");
        return value;
    }
    // The rest of the line, leading blanks dropped.
    std::string rest() {
        in_ >> std::ws;
        std::string r;
        // Takes everything up to the end of the line, inner spaces included, so no field can
        // follow it.
        std::getline(in_, r);
        if (r.empty()) fail("missing text");
        return r;
    }
    // Fills value when the line has another field.
    template <class T>
    void optional(T& value) {
        if (more()) value = number<T>();
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("layout line " + std::to_string(number_) + ": " + what);
    }

private:
    std::istringstream in_;
    int number_;
};

// Read as a word first, because the stream would take digits as decimal. 80FF0000 is red at about
// half alpha.
uint32_t colourField(Fields& f) { return static_cast<uint32_t>(std::stoul(f.word(), nullptr, 16)); }

struct Rectangle {
    int x, y, w, h;
};

Rectangle rectangleField(const Picture& atlas, Fields& f) {
    // The braces guarantee evaluation from left to right, so the fields are consumed as x, y,
    // width, height. Function call arguments would give no such order.
    const Rectangle r{f.number<int>(), f.number<int>(), f.number<int>(), f.number<int>()};
    // The signs need their own test: x -10 with width 20 has its right edge at 10 and would pass
    // the bounds check alone. An edge may touch the border, so in an atlas 256 wide, x 200 allows
    // width 56 but not 57.
    if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || static_cast<uint32_t>(r.x + r.w) > atlas.width ||
        static_cast<uint32_t>(r.y + r.h) > atlas.height)
        f.fail("paint outside the atlas");
    return r;
}

// Each row of the rectangle in the colour of colourOf(row from 0).
template <class ColourOf>
void fillRows(Picture& atlas, const Rectangle& r, ColourOf colourOf) {
    for (int row = 0; row < r.h; ++row) {
        // Asked once a row, so a gradient computes its colour only once for the whole width.
        const uint32_t colour = colourOf(row);
        for (int column = r.x; column < r.x + r.w; ++column)
            atlas.argb[static_cast<size_t>(r.y + row) * atlas.width + column] = colour;
    }
}

void paint(Picture& atlas, Fields& f) {
    const Rectangle r = rectangleField(atlas, f);
    const uint32_t colour = colourField(f);
    fillRows(atlas, r, [&](int) { return colour; });
}

// From the top colour in the first row to the bottom colour in the last,
// every channel (alpha too) in a straight line.
void gradient(Picture& atlas, Fields& f) {
    const Rectangle r = rectangleField(atlas, f);
    const uint32_t top = colourField(f), bottom = colourField(f);
    fillRows(atlas, r, [&](int row) {
        // Dividing by one less than the height makes the last row reach the bottom colour exactly:
        // with 5 rows, row 2 has t = 0.5. A single row takes the top colour and avoids a division
        // by zero.
        const float t = r.h > 1 ? static_cast<float>(row) / static_cast<float>(r.h - 1) : 0.0f;
        uint32_t colour = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float a = static_cast<float>((top >> shift) & 0xFF), b = static_cast<float>((bottom >> shift) & 0xFF);
            // As t stays within 0 to 1, the rounded value never exceeds 255 and cannot spill into
            // the next channel. From 0 to 255 at t = 0.5 it is 128.
            colour |= static_cast<uint32_t>(a + (b - a) * t + 0.5f) << shift;
        }
        return colour;
    });
}

// text <x> <y> <width> <L|C|R> <size> <AARRGGBB> <words...>: the rest of the
// line in the proportional Japanese gothic face, size pixels high,
// its cell top at y, aligned in the width from x.
void drawText(Picture& atlas, Fields& f) {
    const int x = f.number<int>(), y = f.number<int>(), width = f.number<int>();
    const std::string align = f.word();
    const int size = f.number<int>();
    const uint32_t colour = colourField(f);
    const std::string line = platform::utf8ToCp932(f.rest());
    if (align != "L" && align != "C" && align != "R") f.fail("alignment is L, C or R");
    const TextAlign how = align == "C" ? TextAlign::centre : align == "R" ? TextAlign::right : TextAlign::left;
    try {
        paintText(atlas, x, y, width, how, size, colour, line);
    } catch (const std::runtime_error& e) {
        // Rethrown through fail so that a painting error also names the layout line.
        f.fail(e.what());
    }
}

// picture <x> <y> <width> <height> <name>
void picture(Picture& atlas, Fields& f) {
    const Rectangle r = rectangleField(atlas, f);
    // Requested at the rectangle's own size, so texels are copied one to one. They replace what
    // the atlas held, alpha included, without blending.
    const Picture painted = layoutPicture(f.word(), static_cast<uint32_t>(r.w), static_cast<uint32_t>(r.h));
    for (int row = 0; row < r.h; ++row)
        for (int column = 0; column < r.w; ++column)
            atlas.argb[static_cast<size_t>(r.y + row) * atlas.width + static_cast<size_t>(r.x + column)] =
                painted.argb[static_cast<size_t>(row) * painted.width + static_cast<size_t>(column)];
}

// The frames of "first-last" or of one frame.
std::pair<int, int> frameRange(Fields& f) {
    const std::string frames = f.word();
    const size_t dash = frames.find('-');
    // Without a dash the find result is npos and substr yields the whole word, so "5" gives 5 to 5
    // and "3-7" gives 3 to 7.
    const int first = std::stoi(frames.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(frames.substr(dash + 1));
    if (last < first) f.fail("frames run backwards");
    return {first, last};
}

// fade <first>-<last> <x> <y> <alpha from> <alpha to>
void fade(LayoutElement& element, Fields& f) {
    const auto [first, last] = frameRange(f);
    LayoutPlacement p;
    p.x = f.number<int>();
    p.y = f.number<int>();
    const float from = f.number<float>(), to = f.number<float>();
    const int steps = last - first + 1;
    for (int frame = first; frame <= last; ++frame) {
        p.frame = frame;
        // The added 1 means the first frame has already moved one step away from the start value:
        // frames 1-4 from 0 to 1 get 0.25, 0.5, 0.75 and 1. A following fade that starts at 1
        // therefore does not repeat that value.
        p.alphaFactor = from + (to - from) * static_cast<float>(frame - first + 1) / static_cast<float>(steps);
        element.placements.push_back(p);
    }
}

// Adds one placement for each frame of the range, alike except for the frame number. The optional
// fields go by position, so giving a scale means giving layer and rotation too; those left out
// keep the defaults of LayoutPlacement.
void placements(LayoutElement& element, Fields& f) {
    LayoutPlacement p;
    const auto [first, last] = frameRange(f);
    p.x = f.number<int>();
    p.y = f.number<int>();
    f.optional(p.layer);
    f.optional(p.rotation);
    f.optional(p.scaleX);
    f.optional(p.scaleY);
    f.optional(p.colourFactor);
    f.optional(p.alphaFactor);
    f.optional(p.blendMode);
    for (int frame = first; frame <= last; ++frame) {
        p.frame = frame;
        element.placements.push_back(p);
    }
}

// Collects the map file's bytes: numbers as four bytes, lowest first, and strings as a length
// followed by their text.
class MapBytes {
public:
    void int32(int32_t v) {
        // Shifting the unsigned value avoids dragging the sign along; -1 is written as four FF
        // bytes.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    void real(float v) {
        int32_t bits;
        // Copies the float's bit pattern instead of converting its value: 1.0 is stored as
        // 0x3F800000, not as the integer 1.
        std::memcpy(&bits, &v, sizeof bits);
        int32(bits);
    }
    void string(const std::string& utf8) {
        const std::string text = platform::utf8ToCp932(utf8);
        // The length counts bytes after the conversion, with no terminator. It can differ from the
        // UTF-8 length, since a kanji of three bytes there takes two in cp932.
        int32(static_cast<int32_t>(text.size()));
        bytes_ += text;
    }
    void byte(bool v) { bytes_.push_back(v ? 1 : 0); }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace

Layout parseLayout(std::string_view text) {
    Layout layout;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t comment = line.find('#');
        // The cut happens before the record is known, so a text record cannot contain a '#'
        // either.
        if (comment != std::string::npos) line.erase(comment);
        Fields f(line, number);
        if (!f.more()) continue;
        const std::string kind = f.word();
        if (kind == "atlas") {
            layout.atlasName = f.word();
            layout.atlas.width = f.number<uint32_t>();
            layout.atlas.height = f.number<uint32_t>();
            // Starts every texel at zero, fully transparent. A second atlas record would wipe
            // whatever was painted before it.
            layout.atlas.argb.assign(static_cast<size_t>(layout.atlas.width) * layout.atlas.height, 0);
        } else if (kind == "paint") {
            paint(layout.atlas, f);
        } else if (kind == "gradient") {
            gradient(layout.atlas, f);
        } else if (kind == "text") {
            drawText(layout.atlas, f);
        } else if (kind == "picture") {
            picture(layout.atlas, f);
        } else if (kind == "animation") {
            LayoutAnimation& a = layout.animations.emplace_back();
            a.name = f.word();
            a.loop = f.number<int>() != 0;
            a.frameCount = f.number<int>();
        } else if (kind == "element") {
            if (layout.animations.empty()) f.fail("element before any animation");
            LayoutElement& e = layout.animations.back().elements.emplace_back();
            e.x = f.number<int>();
            e.y = f.number<int>();
            e.width = f.number<int>();
            e.height = f.number<int>();
            // The tail is all or nothing: once a name is given, the five fields after it are
            // required.
            if (f.more()) {
                e.name = f.word();
                e.secondName = f.word();
                e.stateStep = f.number<int>();
                e.stateCount = f.number<int>();
                e.soundNumber = f.number<int>();
                e.id = f.number<int>();
            }
        } else if (kind == "place" || kind == "fade") {
            if (layout.animations.empty() || layout.animations.back().elements.empty())
                f.fail(kind + " before any element");
            if (kind == "place") placements(layout.animations.back().elements.back(), f);
            else fade(layout.animations.back().elements.back(), f);
        } else {
            f.fail("unknown record " + kind);
        }
        // Checked after every kind of record, so a surplus field stops the parse instead of being
        // ignored.
        if (f.more()) f.fail("extra fields");
    }
    if (layout.atlasName.empty()) throw std::runtime_error("layout without an atlas");
    return layout;
}

std::string mapFile(const Layout& layout) {
    MapBytes out;
    // Assigned directly because the tag has no length in front, unlike the strings written through
    // string().
    out.bytes() = "MAPB";
    out.int32(static_cast<int32_t>(layout.animations.size()));
    out.string(layout.atlasName);
    out.int32(0);
    out.int32(0);
    out.string("");
    for (const LayoutAnimation& a : layout.animations) {
        out.string(a.name);
        out.byte(a.loop);
        out.int32(a.frameCount);
        // Each count is written just ahead of its items, here and for placements, so a reader
        // knows how many to expect. The order of fields is the file format and must not change.
        out.int32(static_cast<int32_t>(a.elements.size()));
        for (const LayoutElement& e : a.elements) {
            out.int32(e.x);
            out.int32(e.y);
            out.int32(e.width);
            out.int32(e.height);
            out.string(e.name);
            out.string(e.secondName);
            out.int32(e.stateStep);
            out.int32(e.stateCount);
            out.int32(e.soundNumber);
            out.int32(e.id);
            out.int32(static_cast<int32_t>(e.placements.size()));
            for (const LayoutPlacement& p : e.placements) {
                out.int32(p.frame);
                out.int32(p.x);
                out.int32(p.y);
                out.int32(p.layer);
                out.real(p.rotation);
                out.real(p.scaleX);
                out.real(p.scaleY);
                out.real(p.colourFactor);
                out.real(p.alphaFactor);
                out.int32(p.blendMode);
            }
        }
    }
    // bytes() returns a reference, so without the move the whole buffer would be copied on return.
    return std::move(out.bytes());
}

std::string atlasFile(const Layout& layout) {
    const std::string& name = layout.atlasName;
    // The size test keeps the subtraction from wrapping below zero on short names. Only these two
    // spellings match; a name ending in ".Dds" gets a BMP.
    const bool dds = name.size() >= 4 && (name.compare(name.size() - 4, 4, ".dds") == 0 ||
                                          name.compare(name.size() - 4, 4, ".DDS") == 0);
    return dds ? ddsImage(layout.atlas, DdsFormat::argb) : bmpImage(layout.atlas, true);
}

}  // namespace resgen
