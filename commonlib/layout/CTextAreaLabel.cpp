#include "commonlib/layout/CTextAreaLabel.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/maths/ColourByte.h"
#include "commonlib/framework/FrameworkDevice.h"

#include <cp932.h>

#include <cmath>
#include <cstdio>

namespace QZCommonLib {

namespace {

// The font height a text area's element name holds ("%d"); 0 without one.
int fontHeightOf(const CFrmObject& object) {
    int height = 0;
    std::sscanf(object.elementName.c_str(), "%d", &height);
    return height;
}

}  // namespace

// ---------------------------------------------------------------- font

PartFont::PartFont(int height, const std::string& face) : font_(nullptr) {
    IDirect3DDevice9* device = frameworkDeviceOrNull();
    if (device == nullptr) return;
    const std::string name = face.substr(0, LF_FACESIZE - 1);
    if (FAILED(D3DXCreateFontA(device, height, 0, 0, 1, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, name.c_str(), &font_)))
        font_ = nullptr;
}

PartFont::~PartFont() {
    if (font_ != nullptr) font_->Release();
}

void PartFont::onLostDevice() {
    if (font_ != nullptr) font_->OnLostDevice();
}

void PartFont::onResetDevice() {
    if (font_ != nullptr) font_->OnResetDevice();
}

// ---------------------------------------------------------------- colour

D3DCOLOR TextColour::argb() const {
    return colourByte(alpha) << 24 | colourByte(red) << 16 | colourByte(green) << 8 | colourByte(blue);
}

// ---------------------------------------------------------------- text area

CTextAreaLabel::CTextAreaLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                               CObjDrawManager* manager, int number)
    : CGuiParts(texture, object, kind, animationIndex, manager), text_(platform::utf8ToCp932("☆String Area☆")),
      font_(fontHeightOf(*object), object->secondName), number_(number) {
    // The sprite's rectangle scaled about its centre.
    const float w = static_cast<float>(object->source.right - object->source.left);
    const float h = static_cast<float>(object->source.bottom - object->source.top);
    const float cx = static_cast<float>(object->x) + w / 2, cy = static_cast<float>(object->y) + h / 2;
    textRect_ = {static_cast<LONG>(std::trunc(cx - w * object->scaleX / 2)),
                 static_cast<LONG>(std::trunc(cy - h * object->scaleY / 2)),
                 static_cast<LONG>(std::trunc(cx + w * object->scaleX / 2)),
                 static_cast<LONG>(std::trunc(cy + h * object->scaleY / 2))};
    TEXTMETRICA metrics{};
    if (font_.get() != nullptr && font_.get()->GetTextMetricsA(&metrics)) lineHeight_ = metrics.tmHeight;
}

void CTextAreaLabel::setAlignment(int horizontal, bool verticalCentre) {
    format_ = DT_WORDBREAK | DT_NOCLIP;
    if (horizontal == 0) format_ |= DT_CENTER;
    else if (horizontal == 1) format_ |= DT_RIGHT;
    if (verticalCentre) format_ |= DT_VCENTER;
}

void CTextAreaLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX&, int, float) {
    ID3DXFont* font = font_.get();
    if (font == nullptr) return;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(font->GetDevice(&device))) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    RECT rect = textRect_;
    font->DrawTextA(sprite, text_.c_str(), -1, &rect, format_, colour.argb());
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->Release();
}

// ---------------------------------------------------------------- chat line

CChatOneLineLabel::CChatOneLineLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                                     CObjDrawManager* manager, int first, int second)
    : CGuiParts(texture, object, kind, animationIndex, manager), first_(first), second_(second),
      font_(12, platform::utf8ToCp932("ＭＳ Ｐゴシック")),
      textRect_(object->screenRect()) {}

void CChatOneLineLabel::drawState(ID3DXSprite* sprite, const D3DXMATRIX&, int, float) {
    if (font_.get() == nullptr || text.empty()) return;
    RECT rect = textRect_;
    font_.get()->DrawTextA(sprite, text.c_str(), static_cast<INT>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER,
                     colour.argb());
}

}  // namespace QZCommonLib
