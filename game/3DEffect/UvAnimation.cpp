/*
 * Plays flip-book animations and reads their frame tables. Sheets added one after another form a
 * single run of cell numbers, and a frame names its cell by that number. Playback finds a frame
 * either from the internal clock, moved by advance, or from a time the caller gives; the lookups
 * then turn the frame into a texture, a blend flag and texture coordinates.
 */
#include "game/3DEffect/UvAnimation.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/resources/ArcStream.h"

#include <cp932.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------- building

void UvAnimation::appendSheet(const UvAnimationSheet& sheet, bool grid, bool swap) {
    int32_t first = 0;
    // Summed before the new sheet is appended, so it is the new sheet's first cell number: after
    // one sheet of 16 cells the next covers 16 to 31.
    for (const UvAnimationSheet& s : sheets_) first += s.cellCount;
    for (int32_t cell = 0; cell < sheet.cellCount; ++cell) cellTextures_[first + cell] = sheet.texture;
    sheets_.push_back(sheet);
    // These two hold for the whole animation, so the sheet added last decides.
    gridSheets_ = grid;
    swapUv_ = swap;
}

void UvAnimation::addSheet(IDirect3DTexture9* texture, int32_t cellCount, bool swap) {
    appendSheet({texture, cellCount, 0, 0}, false, swap);
}

void UvAnimation::addGridSheet(IDirect3DTexture9* texture, int32_t cellCount, int32_t columns, int32_t rows,
                               bool swap) {
    appendSheet({texture, cellCount, columns, rows}, true, swap);
}

void UvAnimation::setFrames(const UvAnimationFrameList& frames) {
    frames_ = frames;
    for (const UvAnimationFrame& frame : frames_) totalLength_ += frame.duration;
}

void UvAnimation::clear() {
    cellTextures_.clear();
    frames_.clear();
    sheets_.clear();
}

// ---------------------------------------------------------------- playing

void UvAnimation::advance(float dt) {
    clock_ += dt;
    if (currentFrame_ >= frames_.size()) return;
    // The check above rules out an empty list, so this cannot wrap around.
    const uint32_t last = static_cast<uint32_t>(frames_.size() - 1);
    // A large step can cross several frames. With durations 0.1, 0.1 and 0.2 and a step of 0.25,
    // the start moves to 0.2 and the current frame to 2. The index i ends the loop, since
    // currentFrame_ stops at the last frame.
    for (size_t i = currentFrame_; i < frames_.size() && clock_ >= frameStart_ + frames_[i].duration; ++i) {
        frameStart_ += frames_[i].duration;
        currentFrame_ = std::min(currentFrame_ + 1, last);
    }
    if (clock_ >= totalLength_ && loop) {
        // With a total of 0.4 a clock of 0.45 goes back to 0, not to 0.05.
        clock_ = 0.f;
        frameStart_ = 0.f;
        currentFrame_ = 0;
    }
}

int32_t UvAnimation::frameAtTime(float t) const {
    if (frames_.empty()) return -1;
    float end = 0.f;
    for (size_t i = 0; i < frames_.size(); ++i) {
        end += frames_[i].duration;
        // A frame's end still belongs to it: with durations of 0.1 each, t = 0.1 answers frame 0,
        // whereas advance at clock 0.1 has moved to frame 1. The loop flag plays no part here.
        if (end >= t) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(frames_.size() - 1);
}

// ---------------------------------------------------------------- frames

const UvAnimationFrame* UvAnimation::frameAt(int32_t frame) const {
    // The test for negative values also catches the -1 that frameAtTime gives for an empty list.
    return frame >= 0 && static_cast<size_t>(frame) < frames_.size() ? &frames_[static_cast<size_t>(frame)] : nullptr;
}

const UvAnimationSheet* UvAnimation::sheetOf(int32_t cell, int32_t* local) const {
    if (cell < 0) return nullptr;
    int32_t first = 0;
    for (const UvAnimationSheet& sheet : sheets_) {
        // With two sheets of 16 cells, cell 20 skips the first and is number 4 on the second.
        if (first + sheet.cellCount > cell) {
            *local = cell - first;
            return &sheet;
        }
        first += sheet.cellCount;
    }
    return nullptr;
}

IDirect3DTexture9* UvAnimation::textureOf(int32_t frame) const {
    if (sheets_.empty()) return nullptr;
    if (const UvAnimationFrame* f = frameAt(frame)) {
        const auto found = cellTextures_.find(f->cell);
        if (found != cellTextures_.end()) return found->second;
    }
    return sheets_.front().texture;
}

int32_t UvAnimation::blendFlagOf(int32_t frame) const {
    const UvAnimationFrame* f = frameAt(frame);
    return f != nullptr ? f->blend : -1;
}

int32_t UvAnimation::squareCellUv(int32_t frame, float* u, float* v, float* size, float* alpha) const {
    const UvAnimationFrame* f = frameAt(frame);
    int32_t local = 0;
    const UvAnimationSheet* sheet = f != nullptr ? sheetOf(f->cell, &local) : nullptr;
    // The index comes back even when nothing was written, so the caller cannot tell from it and
    // should set the outputs beforehand.
    if (sheet == nullptr) return frame;
    // A sheet that holds a cell has at least one, so side is never 0. For 16 cells side is 4, and
    // local cell 5 gives u = 0.25 and v = 0.25.
    const auto side = static_cast<int32_t>(std::sqrt(static_cast<float>(sheet->cellCount)));
    *size = 1.f / static_cast<float>(side);
    *u = *size * static_cast<float>(local % side);
    *v = *size * static_cast<float>(local / side);
    *alpha = f->alpha;
    return frame;
}

// Cells run row by row: on 8 columns and 2 rows, local cell 11 gives u = 0.375 and v = 0.5.
int32_t UvAnimation::gridCellUv(int32_t frame, float* u, float* v, float* width, float* height, float* alpha) const {
    const UvAnimationFrame* f = frameAt(frame);
    int32_t local = 0;
    const UvAnimationSheet* sheet = f != nullptr ? sheetOf(f->cell, &local) : nullptr;
    // A square sheet has no grid to place the cell on.
    if (sheet == nullptr || sheet->columns <= 0 || sheet->rows <= 0) return frame;
    *width = 1.f / static_cast<float>(sheet->columns);
    *height = 1.f / static_cast<float>(sheet->rows);
    *u = *width * static_cast<float>(local % sheet->columns);
    *v = *height * static_cast<float>(local / sheet->columns);
    *alpha = f->alpha;
    return frame;
}

int32_t UvAnimation::currentSquareCellUv(float* u, float* v, float* size, float* alpha) const {
    return squareCellUv(static_cast<int32_t>(currentFrame_), u, v, size, alpha);
}

int32_t UvAnimation::currentGridCellUv(float* u, float* v, float* width, float* height, float* alpha) const {
    return gridCellUv(static_cast<int32_t>(currentFrame_), u, v, width, height, alpha);
}

int32_t UvAnimation::squareCellUvAtTime(float t, float* u, float* v, float* size, float* alpha) const {
    return squareCellUv(frameAtTime(t), u, v, size, alpha);
}

// ---------------------------------------------------------------- tables

bool loadUvAnimationCsv(const std::string& path, UvAnimationFrameList& frames) {
    // Emptied before the file is opened, so a failed load leaves no old frames behind.
    frames.clear();
    QZCommonLib::iarcstream in(path, std::ios::in | std::ios::binary);
    if (!in) {
        QZCommonLib::showErrorBox(path, platform::utf8ToCp932("ファイルが存在しません"));
        return false;
    }
    // The numbers carry over from line to line; the blend word does not.
    int cell = 0;
    float duration = 0.f, alpha = 0.f;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 1023) line.resize(1023);
        // The file is read as binary, so a line may end in a carriage return; it counts as blank
        // here, and the word scan below stops before it.
        if (line.find_first_not_of(" \t\r\n\f\v") == std::string::npos) continue;
        char word[1024] = "";
        // Scanning stops at the first field that does not match, which leaves the later variables
        // as they were. The width limit leaves room for the terminating null in word.
        std::sscanf(line.c_str(), "%d,%f,%f,%1023s", &cell, &duration, &alpha, word);
        // One comma means two fields. The -1 is carried to later lines until one gives an alpha; a
        // carried alpha of 0 is replaced as well.
        if (std::count(line.begin(), line.end(), ',') == 1 && alpha == 0.f) alpha = -1.f;
        const std::string blend = word;
        // The table counts cells from 1: "5,0.1,0.8,TRUE" becomes cell 4, 0.1 s, opacity 0.8,
        // blend 1. Text joined to the word, as in "TRUE,x", gives -1.
        frames.push_back({cell - 1, duration, alpha, blend == "TRUE" ? 1 : blend == "FALSE" ? 0 : -1});
    }
    return true;
}
