#include "commonlib/layout/CTextAreaLabel.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/maths/ColourByte.h"
#include "commonlib/framework/FrameworkDevice.h"

#include <cp932.h>

#include <cmath>
#include <cstdio>

namespace QZCommonLib {

namespace {

// A Shift-JIS font of that height on the framework's device, or null.
ID3DXFont* createPartFont(int height, const std::string& face) {
    IDirect3DDevice9* device = frameworkDeviceOrNull();
    if (device == nullptr) return nullptr;
    const std::string name = face.substr(0, LF_FACESIZE - 1);
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFontA(device, height, 0, 0, 1, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, name.c_str(), &font)))
        return nullptr;
    return font;
}

void releaseFont(ID3DXFont*& font) {
    if (font != nullptr) font->Release();
    font = nullptr;
}

}  // namespace

D3DCOLOR TextColour::argb() const {
    return colourByte(alpha) << 24 | colourByte(red) << 16 | colourByte(green) << 8 | colourByte(blue);
}

// ---------------------------------------------------------------- text area

CTextAreaLabel::CTextAreaLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                               CObjDrawManager* manager, int number)
    : CGuiParts(texture, object, kind, animationIndex, manager), faceName_(object->secondName),
      text_(platform::utf8ToCp932("☆String Area☆")), number_(number) {
    std::sscanf(object->elementName.c_str(), "%d", &fontHeight_);
    // The sprite's rectangle scaled about its centre.
    const float w = static_cast<float>(object->source.right - object->source.left);
    const float h = static_cast<float>(object->source.bottom - object->source.top);
    const float cx = static_cast<float>(object->x) + w / 2, cy = static_cast<float>(object->y) + h / 2;
    textRect_ = {static_cast<LONG>(std::trunc(cx - w * object->scaleX / 2)),
                 static_cast<LONG>(std::trunc(cy - h * object->scaleY / 2)),
                 static_cast<LONG>(std::trunc(cx + w * object->scaleX / 2)),
                 static_cast<LONG>(std::trunc(cy + h * object->scaleY / 2))};
    font_ = createPartFont(fontHeight_, faceName_);
    TEXTMETRICA metrics{};
    if (font_ != nullptr && font_->GetTextMetricsA(&metrics)) lineHeight_ = metrics.tmHeight;
}

CTextAreaLabel::~CTextAreaLabel() { releaseFont(font_); }

void CTextAreaLabel::setAlignment(int horizontal, bool verticalCentre) {
    format_ = DT_WORDBREAK | DT_NOCLIP;
    if (horizontal == 0) format_ |= DT_CENTER;
    else if (horizontal == 1) format_ |= DT_RIGHT;
    if (verticalCentre) format_ |= DT_VCENTER;
}

void CTextAreaLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX&, int, float) {
    if (font_ == nullptr) return;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(font_->GetDevice(&device))) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    RECT rect = textRect_;
    font_->DrawTextA(sprite, text_.c_str(), -1, &rect, format_, colour.argb());
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->Release();
}

void CTextAreaLabel::onLostDevice() {
    if (font_ != nullptr) font_->OnLostDevice();
}

void CTextAreaLabel::onResetDevice() {
    if (font_ != nullptr) font_->OnResetDevice();
}

// ---------------------------------------------------------------- chat line

CChatOneLineLabel::CChatOneLineLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                                     CObjDrawManager* manager, int first, int second)
    : CGuiParts(texture, object, kind, animationIndex, manager), first_(first), second_(second),
      font_(createPartFont(12, platform::utf8ToCp932("ＭＳ Ｐゴシック"))),
      textRect_(object->screenRect()) {}

CChatOneLineLabel::~CChatOneLineLabel() { releaseFont(font_); }

void CChatOneLineLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX&, int, float) {
    if (font_ == nullptr || text.empty()) return;
    RECT rect = textRect_;
    font_->DrawTextA(sprite, text.c_str(), static_cast<INT>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER,
                     colour.argb());
}

void CChatOneLineLabel::onLostDevice() {
    if (font_ != nullptr) font_->OnLostDevice();
}

void CChatOneLineLabel::onResetDevice() {
    if (font_ != nullptr) font_->OnResetDevice();
}

}  // namespace QZCommonLib
