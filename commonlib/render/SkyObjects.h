// What the scene renderer draws around the eye before everything else: the
// sky model, six cloud cards and a band of clouds that turns slowly round the
// eye. All three are drawn with the view's translation removed, so they stay
// centred on the eye, without lighting and without the depth buffer.
#pragma once

#include <d3d9.h>

#include <memory>
#include <string>

namespace QZCommonLib {

class IObject3D;

// The texture of both cloud kinds, from the texture manager.
extern const char* const cloudTexturePath;

class SkyObjectHolder {
public:
    // The model of the path (trailing path separators removed), through the
    // model factories; their errors reach the caller.
    explicit SkyObjectHolder(const std::string& path);
    ~SkyObjectHolder();
    SkyObjectHolder(const SkyObjectHolder&) = delete;
    SkyObjectHolder& operator=(const SkyObjectHolder&) = delete;

    // Frame 0 of the model around the eye; lighting stays off afterwards.
    void draw();

private:
    std::unique_ptr<IObject3D> object_;
};

// Six textured cards in the sky. The constructor throws a C string when the
// vertex buffer cannot be made or filled.
class CloudPiece {
public:
    CloudPiece();
    ~CloudPiece();
    CloudPiece(const CloudPiece&) = delete;
    CloudPiece& operator=(const CloudPiece&) = delete;

    void draw();

private:
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
};

// A closed band of 40 triangles at radius 86 round the eye, turned about the
// vertical axis by its angle.
class CloudFence {
public:
    CloudFence();
    ~CloudFence();
    CloudFence(const CloudFence&) = delete;
    CloudFence& operator=(const CloudFence&) = delete;

    // 1.5 degrees a second; at 360 or more the angle starts again at 0.
    void update(float seconds);
    void draw();
    float getAngle() const { return angle_; }

private:
    int primitiveCount_ = 40;
    float angle_ = 0.f;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
};

}  // namespace QZCommonLib
