#include "commonlib/layout/ImageViewer.h"

#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/textures/TextureManager.h"

#include <cp932.h>
#include <windows.h>

namespace QZCommonLib {

ImageViewer::ImageViewer(const std::string& path, int targetWidth, int targetHeight, bool reloadable)
    : path_(path), targetWidth_(targetWidth), targetHeight_(targetHeight), reloadable_(reloadable) {
    D3DXMatrixIdentity(&picture_);
    updateScreenMatrix();
    IDirect3DTexture9* texture = TextureManager::getInstance()->get(path_, frameworkDeviceOrNull());
    if (texture == nullptr) {
        reloadable_ = false;  // never registered
        MessageBoxA(nullptr, (path_ + "\n" + platform::utf8ToCp932("がありません。")).c_str(), "ImageViewer", MB_OK);
        return;
    }
    take(texture);
    if (reloadable_) ReloadableImageViewerManager::getInstance()->registerViewer(this);
}

ImageViewer::~ImageViewer() {
    releaseTexture();
    if (reloadable_) {
        if (ReloadableImageViewerManager* manager = ReloadableImageViewerManager::existingInstance())
            manager->unregisterViewer(this);
    }
}

void ImageViewer::take(IDirect3DTexture9* texture) {
    texture_ = texture;
    D3DSURFACE_DESC desc{};
    texture_->GetLevelDesc(0, &desc);
    width_ = desc.Width;
    height_ = desc.Height;
    source_ = {0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
}

void ImageViewer::reloadTexture() {
    if (texture_ != nullptr) return;
    if (IDirect3DTexture9* texture = TextureManager::getInstance()->get(path_, frameworkDeviceOrNull())) take(texture);
}

void ImageViewer::releaseTexture() {
    if (texture_ == nullptr) return;
    TextureManager::getInstance()->release(path_);
    texture_ = nullptr;
}

void ImageViewer::draw(ID3DXSprite* sprite) {
    const RECT whole = {0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    drawSprite(sprite, D3DXVECTOR3(0, 0, 0), whole, 0xFFFFFFFF);
}

void ImageViewer::drawAt(ID3DXSprite* sprite, const D3DXVECTOR3& position, const RECT& source, D3DCOLOR colour) {
    drawSprite(sprite, position, source, colour);
}

void ImageViewer::drawSprite(ID3DXSprite* sprite, const D3DXVECTOR3& pivot, const RECT& source, D3DCOLOR colour) {
    if (texture_ == nullptr) return;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(sprite->GetDevice(&device))) return;
    // The picture matrix about the pivot, then the screen matrix.
    D3DXMATRIX toPivot, back, transform;
    D3DXMatrixTranslation(&toPivot, -pivot.x, -pivot.y, 0);
    D3DXMatrixTranslation(&back, pivot.x, pivot.y, 0);
    transform = toPivot * picture_ * back * screen_;
    sprite->SetTransform(&transform);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, additive_ ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    const DWORD operation = colourMode_ == 1 ? D3DTOP_MODULATE2X : colourMode_ == 2 ? D3DTOP_MODULATE4X : D3DTOP_MODULATE;
    device->SetTextureStageState(0, D3DTSS_COLOROP, operation);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, operation);
    sprite->Draw(texture_, &source, nullptr, &pivot, colour);
    sprite->End();
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Release();
}

void ImageViewer::updateScreenMatrix() {
    D3DXMatrixScaling(&screen_, static_cast<float>(targetWidth_) / static_cast<float>(frameworkBackBufferWidth()),
                      static_cast<float>(targetHeight_) / static_cast<float>(frameworkBackBufferHeight()), 1);
}

void ImageViewer::setScale(float scale) { D3DXMatrixScaling(&picture_, scale, scale, 1); }

void ImageViewer::fitTo(float width, float height) {
    if (width_ == 0 || height_ == 0) return;  // no picture to scale
    D3DXMatrixScaling(&picture_, width / static_cast<float>(width_), height / static_cast<float>(height_), 1);
}

void ReloadableImageViewerManager::releaseAll() {
    for (ImageViewer* viewer : viewers_) viewer->releaseTexture();
}

void ReloadableImageViewerManager::reloadAll() {
    for (ImageViewer* viewer : viewers_) viewer->reloadTexture();
}

}  // namespace QZCommonLib
