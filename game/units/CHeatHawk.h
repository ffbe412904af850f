// A heated metal edge: fifteen nested shells of falling alpha around a
// centre line, the cubic Hermite curve from the hilt's start point (tangent
// start to mid) to its goal point (tangent mid to goal), drawn additively.
// The centre line lies in the weapon's y-z plane: the blade runs towards -z,
// its edge faces -y and its thickness is across x. A shell is a ring of
// vertices at each of 11 points along the line; each face between two
// neighbouring ring vertices is one triangle strip of 22 vertices.
//
// The variants (CLargeHeatHawk, CHeatSword, CHeatSaber2, CBeamNaginata)
// differ in their profile and in how they shape the rings (buildShell).
#pragma once

#include "game/units/BladeDrawing.h"
#include "game/units/IBeamCutlery.h"

#include <array>

// What a heat blade's kind fixes: the curve parameters of the 11 points,
// the width w (edge side) and offset o (back side) at each point, the
// half-thickness t, the alpha of each of the 15 layers, the base colour
// (alpha bits 0), the ring size and whether it draws without culling.
struct HeatBladeProfile {
    std::array<float, 11> curve;
    std::array<float, 11> width;
    std::array<float, 11> offset;
    float halfThickness;
    std::array<int32_t, 15> alphas;
    D3DCOLOR baseColour;
    int32_t ringSize;
    bool noCulling;
};

class CHeatHawk : public IBeamCutlery {
public:
    static constexpr int32_t kLayers = 15;
    static constexpr int32_t kPoints = 11;
    static constexpr int32_t kStripVertices = 2 * kPoints;

    // start, mid, goal: the blade nodes in the weapon model's space. Makes
    // the buffer; the vertices come with the first update.
    CHeatHawk(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal);
    ~CHeatHawk() override = default;

    void onLostDevice() override { buffer_.release(); }
    void onResetDevice() override;
    // Per layer, each face's strip of 20 triangles; nothing without buffer.
    void draw() override;
    // Layer colours, centre line, shell (one random value a build), strips,
    // then the buffer is refilled.
    void update() override;

    // The strips last built (layer by layer, face by face), empty before the
    // first update; the rings they were made from; the centre line.
    const std::vector<BladeVertex>& vertices() const { return strips_; }
    const std::vector<BladeVertex>& shell() const { return shell_; }
    const std::array<D3DXVECTOR3, kPoints>& centreLine() const { return centre_; }
    size_t vertexCount() const { return static_cast<size_t>(kLayers * profile_.ringSize * kStripVertices); }
    bool hasBuffer() const { return buffer_.exists(); }

protected:
    CHeatHawk(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal,
              const HeatBladeProfile& profile);

    using CentreLine = std::array<D3DXVECTOR3, kPoints>;
    // Shapes every ring of the shell (kLayers x kPoints rings of ringSize
    // vertices, already sized) around the centre line.
    virtual void buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell);

    const HeatBladeProfile& profile() const { return profile_; }
    D3DCOLOR layerColour(int32_t layer) const { return colours_[static_cast<size_t>(layer)]; }
    BladeVertex* ring(std::vector<BladeVertex>* shell, int32_t layer, int32_t point) const;
    // One build's random value: (draw % 10) x 0.01 - 0.05.
    static float shellRandom();

    // The four-vertex ring round c, in order top (c.y + top), right (x +
    // side, c.y + sideRaise), edge (c.y - edge), left (x - side, c.y +
    // sideRaise).
    static void diamondRing(BladeVertex* ring, const D3DXVECTOR3& c, float top, float side, float sideRaise, float edge,
                            D3DCOLOR colour);
    // Every vertex of a ring at one point.
    void pointRing(BladeVertex* ring, const D3DXVECTOR3& at, D3DCOLOR colour) const;
    // The ring's vertices listed (by index) moved by the offset.
    static void moveVertices(BladeVertex* ring, std::initializer_list<int32_t> indices, const D3DXVECTOR3& by);
    // The rings of points 1 to 9 of one layer in the shape of the heat hawk:
    // top and sides up by u + l + o, sides out by u + t + h, the edge down by
    // u + l + w, the sides raised further by sideBend (per point; null: 0).
    void hawkRings(std::vector<BladeVertex>* shell, const CentreLine& centre, int32_t layer, float u, float l, float h,
                   int32_t lastPoint, const float* sideBend) const;

private:
    HeatBladeProfile profile_;
    D3DXVECTOR3 points_[3];
    D3DXVECTOR3 tangents_[2];
    std::array<D3DCOLOR, kLayers> colours_{};
    float intensity_ = 1.0f;
    CentreLine centre_{};
    std::vector<BladeVertex> shell_;
    std::vector<BladeVertex> strips_;
    BladeBuffer buffer_;
};
