/*
 * Reads font metrics from the framework and draws the text being composed in an input method,
 * walking its cp932 bytes in step with the attribute bytes.
 */
#include "commonlib/gui/WidgetText.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/base/TextBytes.h"

namespace QZCommonLib {

namespace {

// Colour of each composition attribute: input, target converted, converted,
// target not converted, input error, fixed converted.
D3DCOLOR compositionColor(unsigned char attribute) {
    static constexpr D3DCOLOR colors[6] = {0xFFFFFFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF00FFFF, 0xFF00FF00, 0xFF0000FF};
    return attribute < 6 ? colors[attribute] : 0xFFFFFFFF;
}

}  // namespace

D3DXFONT_DESCA fontDescription(int fontIndex) {
    D3DXFONT_DESCA desc{};
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    // The zeroed description is the only sign of a missing font, so callers must check Width or
    // Height before dividing by them.
    if (framework == nullptr || framework->getFont(fontIndex) == nullptr) return desc;
    framework->getFont(fontIndex)->GetDescA(&desc);
    return desc;
}

int drawComposition(ID3DXSprite* sprite, ID3DXFont* font, int x, int top, int fontWidth, int fontHeight,
                    bool evenSteps) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr || font == nullptr) return x;
    const std::string& text = framework->getCompositionText();
    const std::string& attributes = framework->getCompositionAttributes();
    for (size_t i = 0; i < text.size();) {
        // A lead byte at the very end has no partner and is drawn as a single byte.
        const bool pair = isCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        const int bytes = pair ? 2 : 1;
        const unsigned char attribute = i < attributes.size() ? static_cast<unsigned char>(attributes[i]) : 0;
        RECT r{x, top, x + bytes * fontWidth, top + fontHeight};
        font->DrawTextA(sprite, text.data() + i, bytes, &r, DT_LEFT | DT_TOP | DT_NOCLIP, compositionColor(attribute));
        // From x 100 with width 8, a pair and a single byte end at 124, or at 132 with evenSteps.
        x += (pair || evenSteps ? 2 : 1) * fontWidth;
        i += bytes;
    }
    // The caret's 3-pixel shift doesn't enter the returned x.
    RECT caret{x - 3, top, x - 3 + fontWidth, top + fontHeight};
    font->DrawTextA(sprite, "|", 1, &caret, DT_LEFT | DT_TOP | DT_NOCLIP, 0xFFFFFFFF);
    return x;
}

}  // namespace QZCommonLib
