// One picture file drawn through a sprite, scaled from the back buffer to a
// target size, its texture shared through the texture manager. Reloadable
// viewers can give their textures back before a battle and load them again.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <set>
#include <string>

namespace QZCommonLib {

class ImageViewer {
public:
    // Gets the picture on the framework's device; a picture that does not
    // load shows a box captioned "ImageViewer", and the viewer draws nothing.
    ImageViewer(const std::string& path, int targetWidth, int targetHeight, bool reloadable);
    virtual ~ImageViewer();
    ImageViewer(const ImageViewer&) = delete;
    ImageViewer& operator=(const ImageViewer&) = delete;

    virtual void reloadTexture();
    virtual void releaseTexture();
    // The whole picture at the origin, through the picture and screen matrices.
    virtual void draw(ID3DXSprite* sprite);
    // The rectangle of the picture at position in colour, scaled about position.
    virtual void drawAt(ID3DXSprite* sprite, const D3DXVECTOR3& position, const RECT& source, D3DCOLOR colour);
    // Additive blending in place of normal alpha blending.
    virtual void setAdditive(bool additive) { additive_ = additive; }
    // 0 modulate, 1 modulate twice, 2 modulate four times.
    virtual void setColourMode(int mode) { colourMode_ = mode; }
    // The picture's size in pixels (0 x 0 without a texture).
    virtual SIZE getSize() const { return {static_cast<LONG>(width_), static_cast<LONG>(height_)}; }
    virtual RECT getSourceRect() const { return source_; }
    virtual void setScale(float scale);
    // Scales the picture to width x height.
    virtual void fitTo(float width, float height);
    // The screen matrix again from the target size and the current back
    // buffer (after a device reset).
    void updateScreenMatrix();
    const D3DXMATRIX& getScreenMatrix() const { return screen_; }

    IDirect3DTexture9* getTexture() const { return texture_; }

private:
    void take(IDirect3DTexture9* texture);
    void drawSprite(ID3DXSprite* sprite, const D3DXVECTOR3& pivot, const RECT& source, D3DCOLOR colour);

    std::string path_;
    IDirect3DTexture9* texture_ = nullptr;
    UINT width_ = 0, height_ = 0;
    D3DXMATRIX picture_;
    RECT source_{};
    D3DXMATRIX screen_;
    int targetWidth_, targetHeight_;
    bool additive_ = false;
    int colourMode_ = 0;
    bool reloadable_;
};

// The reloadable viewers, by address. Main thread only.
class ReloadableImageViewerManager : public ISingleton<ReloadableImageViewerManager>, public IAutoTermination {
public:
    static ReloadableImageViewerManager* getInstance() { return lazyInstance(); }
    static ReloadableImageViewerManager* existingInstance() { return liveInstance(); }

    void registerViewer(ImageViewer* viewer) { viewers_.insert(viewer); }
    void unregisterViewer(ImageViewer* viewer) { viewers_.erase(viewer); }
    void releaseAll();
    void reloadAll();

private:
    friend class ISingleton<ReloadableImageViewerManager>;
    ReloadableImageViewerManager() = default;

    std::set<ImageViewer*> viewers_;
};

}  // namespace QZCommonLib
