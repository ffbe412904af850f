/*
 * Shows one card's picture through two children: an invisible click area and, above it, an image
 * label that lets presses through. setCard fetches the texture by file name from the shared
 * texture manager and keeps that name, because the name is what has to be given back later, at the
 * next change or in the destructor. Releases and drags both go through reportIfOnPicture to the
 * action listeners.
 */
#include "game/screens/CCardTexture.h"

#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/textures/TextureManager.h"

#include <cstdio>

using QZCommonLib::TextureManager;

namespace {

float scaleOf(int sizeMode) {
    switch (sizeMode) {
        case 0: return 0.25f;
        case 1: return 0.5f;
        case 2: return 1.0f;
        default: return 0.0f;
    }
}

std::string pictureFile(int card) {
    char name[48];
    // Four digits is a minimum: 7 gives card_0007.bmp and 12345 gives card_12345.bmp. The longest
    // int, 11 characters with its sign, makes 39 characters, so the buffer holds it with its
    // terminator.
    std::snprintf(name, sizeof name, "Resource\\cardImage\\card_%04d.bmp", card);
    return name;
}

}  // namespace

CCardTexture::CCardTexture(int card, int sizeMode, int px, int py)
    : QZPanel(px, py),
      scale_(scaleOf(sizeMode)),
      pictureSize_{static_cast<std::int32_t>(kPictureWidth * scale_), static_cast<std::int32_t>(kPictureHeight * scale_)} {
    // In mode 1 the area is 80 x 120, the same whole-number size the picture gets.
    clickArea_ = new QZCommonLib::QZInvisibleToggleButton(0, 0, pictureSize_.width, pictureSize_.height);
    clickArea_->focusable = true;
    add(clickArea_);
    picture_ = new QZCommonLib::QZImageLabel(nullptr, RECT{0, 0, kPictureWidth, kPictureHeight});
    picture_->focusable = false;
    picture_->inputEnabled = false;
    picture_->clickThrough = true;  // the press goes on to the click area
    // Sized before it is added, so that the panel's own size is the picture's.
    picture_->setSize(pictureSize_);
    add(picture_);
    // No card yet, so nothing to show: setCard(0) changes nothing and the
    // panel would otherwise stay visible and clickable with no picture.
    visible = false;
    setCard(card);
}

CCardTexture::~CCardTexture() {
    if (!pictureName_.empty()) TextureManager::getInstance()->release(pictureName_);
}

void CCardTexture::setCard(int card) {
    if (card == card_) return;
    card_ = card;
    visible = card != 0;
    if (card == 0) return;
    std::string name = pictureFile(card);
    IDirect3DDevice9* device = QZCommonLib::frameworkDeviceOrNull();
    IDirect3DTexture9* texture = TextureManager::getInstance()->get(name, device);
    if (texture == nullptr) {
        name = pictureFile(0);
        texture = TextureManager::getInstance()->get(name, device);
    }
    // The old name is given back only after the new fetch. For cards 5, 0, 5 the same name is
    // fetched a second time and released once, which leaves one fetch to be released later.
    if (!pictureName_.empty()) TextureManager::getInstance()->release(pictureName_);
    // Without card 0's picture either, nothing is held and nothing drawn.
    pictureName_ = texture != nullptr ? name : std::string();
    picture_->setTexture(texture);
    picture_->setSize(pictureSize_);
}

void CCardTexture::setDimmed(bool on) {
    dimmed_ = on;
    color = on ? 0xF0808080 : 0xFFFFFFFF;
}

QZCommonLib::QZSize CCardTexture::getSize() { return pictureSize_; }

bool CCardTexture::hitTest(int px, int py) {
    // Both edges miss: at x = 10 with a width of 80, px hits from 11 to 89.
    return px > x && px < x + clickArea_->width && py > y && py < y + clickArea_->height;
}

void CCardTexture::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    // Copied at each draw, so setDimmed only has to change the panel's own colour.
    picture_->color = color;
    D3DXMATRIX scale, shift, m, placed;
    D3DXMatrixScaling(&scale, scale_, scale_, 1);
    // Scaling alone would move the corner towards the origin. At scale 0.5 and x = 100 it lands on
    // 50, and this shift adds the missing 50.
    D3DXMatrixTranslation(&shift, (1 - scale_) * x, (1 - scale_) * y, 0);
    D3DXMatrixMultiply(&m, &scale, &shift);
    D3DXMatrixMultiply(&placed, &m, &parent);
    QZPanel::draw(sprite, placed);
}

bool CCardTexture::reportIfOnPicture(const QZCommonLib::QZMouseEvent* event) {
    if (!hitTest(event->x, event->y)) return false;
    fireActionPerformed(QZCommonLib::QZActionEvent{this, static_cast<std::int32_t>(event->modifiers), event});
    return true;
}

bool CCardTexture::mouseReleased(const QZCommonLib::QZMouseEvent* event) {
    // Comes before the checks, so that a panel hidden or made unfocusable during a press still
    // gives up the mouse.
    releaseCapture();
    if (!focusable || !visible) return false;
    return reportIfOnPicture(event);
}

bool CCardTexture::mouseDragged(const QZCommonLib::QZMouseEvent* event) { return reportIfOnPicture(event); }

void CCardTexture::actionPerformed(const QZCommonLib::QZActionEvent&) {}
