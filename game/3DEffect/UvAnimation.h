// Flip-book animations: textures divided into equal cells and a frame list
// saying which cell shows for how long, how opaque and how blended. An effect
// part owns one UvAnimation per animated part; the frame lists (read from the
// CSV animation tables) belong to the effect resource store, and an animation
// holds a copy.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct UvAnimationFrame {
    int32_t cell = 0;        // 0-based, counted across the sheets in the order added
    float duration = 0.f;    // seconds shown
    float alpha = 0.f;       // 0..1; -1: the effect's own opacity (apply only when >= 0)
    int32_t blend = -1;      // 1 additive, 0 alpha blending, -1 the effect's default
};

using UvAnimationFrameList = std::vector<UvAnimationFrame>;

struct UvAnimationSheet {
    IDirect3DTexture9* texture = nullptr;  // an entry of a store's texture set, not owned
    int32_t cellCount = 0;
    // The grid of a rectangular sheet; 0 for a square one, whose side is the
    // integer square root of cellCount.
    int32_t columns = 0;
    int32_t rows = 0;
};

class UvAnimation {
public:
    // ---------------------------------------------------------------- building

    // Appends a square sheet whose cells take the numbers after the cells of
    // the sheets already added. Selects square coordinates; swap is read by
    // the parts that lay the cell onto their quad a quarter turn.
    void addSheet(IDirect3DTexture9* texture, int32_t cellCount, bool swap);
    // The same for a sheet of columns x rows cells; selects grid coordinates.
    void addGridSheet(IDirect3DTexture9* texture, int32_t cellCount, int32_t columns, int32_t rows, bool swap);
    // Copies the list and adds its durations to the total length (an
    // animation gets its list once).
    void setFrames(const UvAnimationFrameList& frames);
    // Empties the sheets, the frames and the cell map.
    void clear();

    // ---------------------------------------------------------------- playing

    // Moves the clock by dt and the current frame over every frame that ended,
    // never past the last. A looping animation that reached its total length
    // starts again at clock 0, frame 0 (the overshoot is dropped); one that
    // does not loop stays on its last frame while its clock runs on.
    void advance(float dt);
    // The first frame whose end (running sum of durations) is not before t;
    // the last frame beyond the total; -1 without frames.
    int32_t frameAtTime(float t) const;

    // ---------------------------------------------------------------- frames

    // The texture of the frame's cell; the first sheet's texture when the cell
    // is on no sheet or the frame index is past the list; null without sheets.
    IDirect3DTexture9* textureOf(int32_t frame) const;
    // The frame's blend flag; -1 (the effect's default) past the list.
    int32_t blendFlagOf(int32_t frame) const;
    // The cell of the frame on its square sheet: size = 1 / side, u and v its
    // top-left corner (v down), alpha the frame's. Returns frame. Outputs stay
    // as they are when the frame or its cell does not exist.
    int32_t squareCellUv(int32_t frame, float* u, float* v, float* size, float* alpha) const;
    // The same on a grid sheet, with the cell's width and height.
    int32_t gridCellUv(int32_t frame, float* u, float* v, float* width, float* height, float* alpha) const;
    int32_t currentSquareCellUv(float* u, float* v, float* size, float* alpha) const;
    int32_t currentGridCellUv(float* u, float* v, float* width, float* height, float* alpha) const;
    // squareCellUv of frameAtTime(t), for parts that drive several quads from
    // one animation, each at its own age.
    int32_t squareCellUvAtTime(float t, float* u, float* v, float* size, float* alpha) const;

    const std::vector<UvAnimationSheet>& sheets() const { return sheets_; }
    const UvAnimationFrameList& frames() const { return frames_; }
    uint32_t currentFrame() const { return currentFrame_; }
    float clock() const { return clock_; }
    float totalLength() const { return totalLength_; }
    bool gridSheets() const { return gridSheets_; }
    bool swapUv() const { return swapUv_; }
    bool loop = false;

private:
    void appendSheet(const UvAnimationSheet& sheet, bool grid, bool swap);
    // The frame, or null past the list.
    const UvAnimationFrame* frameAt(int32_t frame) const;
    // The sheet holding cell and the cell's number on it; null when none does.
    const UvAnimationSheet* sheetOf(int32_t cell, int32_t* local) const;

    std::vector<UvAnimationSheet> sheets_;
    UvAnimationFrameList frames_;
    uint32_t currentFrame_ = 0;
    float clock_ = 0.f;
    float frameStart_ = 0.f;
    float totalLength_ = 0.f;
    std::map<int32_t, IDirect3DTexture9*> cellTextures_;
    bool gridSheets_ = false;
    bool swapUv_ = false;
};

// Reads a CSV animation table from the mounted packs into frames (emptied
// first). One frame a line, "cell(1-based),duration,alpha,TRUE|FALSE"; a
// number field missing from a line keeps the line before's value; a line of
// two fields has alpha -1 while no alpha was read; blend is 1 for exactly
// "TRUE", 0 for exactly "FALSE", else -1; blank lines are skipped. A table
// that no pack holds shows the "Error" box "<path>\nファイルが存在しません" and
// answers false.
bool loadUvAnimationCsv(const std::string& path, UvAnimationFrameList& frames);
