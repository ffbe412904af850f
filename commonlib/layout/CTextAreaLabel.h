// The text parts of a layout: a text area that word-wraps its text in the
// rectangle of its sprite, and the one-line label of a chat line. Both draw
// with a font of their own (PartFont) instead of the atlas.
#pragma once

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <string>

namespace QZCommonLib {

// The font a text part draws with: Shift-JIS, of the height and face, on the
// framework's device; none without a device or a matching face. It gives up
// its device objects and takes them back with the device.
class PartFont : public IUnManagedDeviceClient {
public:
    PartFont(int height, const std::string& face);
    ~PartFont() override;
    PartFont(const PartFont&) = delete;
    PartFont& operator=(const PartFont&) = delete;

    ID3DXFont* get() const { return font_; }
    void onLostDevice() override;
    void onResetDevice() override;

private:
    ID3DXFont* font_;
};

// Colour channels as fractions; drawn as ARGB, each clamped to 0..255.
struct TextColour {
    float red = 1, green = 1, blue = 1, alpha = 1;
    D3DCOLOR argb() const;
};

class CTextAreaLabel : public CGuiParts {
public:
    // The element name holds the font height ("%d"), the second name the face.
    // The text rectangle is the sprite's, scaled about its centre. Without a
    // device or a matching font the area has no font and draws nothing.
    CTextAreaLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                   CObjDrawManager* manager, int number);

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    // horizontal 0 centre, 1 right, else left; always word break, no clipping.
    void setAlignment(int horizontal, bool verticalCentre);
    DWORD formatFlags() const { return format_; }
    const RECT& textRect() const { return textRect_; }
    int lineHeight() const { return lineHeight_; }
    int number() const { return number_; }
    bool hasFont() const { return font_.get() != nullptr; }

    // The whole text in the rectangle, without blending; state and alpha
    // are not used.
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;

    TextColour colour;

private:
    std::string text_;
    PartFont font_;
    RECT textRect_{};
    int lineHeight_ = 0;
    DWORD format_ = DT_WORDBREAK | DT_NOCLIP;
    int number_;
};

// One line of a chat window, vertically centred in its sprite's rectangle.
class CChatOneLineLabel : public CGuiParts {
public:
    CChatOneLineLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                      CObjDrawManager* manager, int first, int second);

    int firstNumber() const { return first_; }
    int secondNumber() const { return second_; }
    bool hasFont() const { return font_.get() != nullptr; }

    // Nothing without a font or with an empty text.
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;

    std::string text;
    TextColour colour;

private:
    int first_, second_;
    PartFont font_;
    RECT textRect_;
};

}  // namespace QZCommonLib
