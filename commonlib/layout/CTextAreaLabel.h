// The text parts of a layout: a text area that word-wraps its text in the
// rectangle of its sprite, and the one-line label of a chat line. Both draw
// with a font of their own instead of the atlas, so they give it up and
// take it back with the device.
#pragma once

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <string>

namespace QZCommonLib {

// Colour channels as fractions; drawn as ARGB, each clamped to 0..255.
struct TextColour {
    float red = 1, green = 1, blue = 1, alpha = 1;
    D3DCOLOR argb() const;
};

class CTextAreaLabel : public CGuiParts, public IUnManagedDeviceClient {
public:
    // The element name holds the font height ("%d"), the second name the face.
    // The text rectangle is the sprite's, scaled about its centre. Without a
    // device or a matching font the area has no font and draws nothing.
    CTextAreaLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                   CObjDrawManager* manager, int number);
    ~CTextAreaLabel() override;

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    // horizontal 0 centre, 1 right, else left; always word break, no clipping.
    void setAlignment(int horizontal, bool verticalCentre);
    DWORD formatFlags() const { return format_; }
    const RECT& textRect() const { return textRect_; }
    int lineHeight() const { return lineHeight_; }
    int number() const { return number_; }
    bool hasFont() const { return font_ != nullptr; }

    // The whole text in the rectangle, without blending; state and alpha
    // are not used.
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;
    void onLostDevice() override;
    void onResetDevice() override;

    TextColour colour;

private:
    std::string faceName_;
    std::string text_;
    ID3DXFont* font_ = nullptr;
    int fontHeight_ = 0;
    RECT textRect_{};
    int lineHeight_ = 0;
    DWORD format_ = DT_WORDBREAK | DT_NOCLIP;
    int number_;
};

// One line of a chat window, vertically centred in its sprite's rectangle.
class CChatOneLineLabel : public CGuiParts, public IUnManagedDeviceClient {
public:
    CChatOneLineLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                      CObjDrawManager* manager, int first, int second);
    ~CChatOneLineLabel() override;

    int firstNumber() const { return first_; }
    int secondNumber() const { return second_; }
    bool hasFont() const { return font_ != nullptr; }

    // Nothing without a font or with an empty text.
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;
    void onLostDevice() override;
    void onResetDevice() override;

    std::string text;
    TextColour colour;

private:
    int first_, second_;
    ID3DXFont* font_ = nullptr;
    RECT textRect_;
};

}  // namespace QZCommonLib
