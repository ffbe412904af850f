// The picture of one card ("Resource\cardImage\card_NNNN.bmp", 160 x 240)
// at a quarter, half or full size, optionally dimmed, that tells its action
// listeners of clicks on it. The HUD's unit columns and the result windows
// show their cards with it.
#pragma once

#include "commonlib/gui/IActionListener.h"
#include "commonlib/gui/QZActionPerformable.h"
#include "commonlib/gui/QZImageLabel.h"
#include "commonlib/gui/QZInvisibleToggleButton.h"
#include "commonlib/gui/QZPanel.h"

#include <string>

class CCardTexture : public QZCommonLib::QZPanel,
                     public QZCommonLib::IActionListener,
                     public QZCommonLib::QZActionPerformable {
public:
    static constexpr int kPictureWidth = 160, kPictureHeight = 240;

    // sizeMode 0, 1 or 2 shows the picture at 0.25, 0.5 or 1.0 (any other
    // mode at 0); card 0 shows nothing.
    CCardTexture(int card, int sizeMode, int x, int y);
    // Releases the picture held.
    ~CCardTexture() override;

    // "card_" + the number in at least four digits + ".bmp", or card 0's
    // picture when that does not load. The same number again does nothing;
    // 0 hides the panel and keeps the picture until another number comes.
    void setCard(int card);
    int card() const { return card_; }
    // Dimmed draws the picture modulated by 0xF0808080, else opaque white.
    void setDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }
    // The texture manager's name of the picture held, empty when none.
    const std::string& pictureName() const { return pictureName_; }

    // The picture's size: 160 x 240 times the scale.
    QZCommonLib::QZSize getSize() override;
    using QZCommonLib::QZPanel::hitTest;
    // Strictly inside the click area's rectangle at the panel's position.
    bool hitTest(int x, int y) override;
    // Scaled about the panel's top-left corner, in the panel's colour.
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;
    // Releases the mouse capture; a release on the picture of a focusable,
    // visible panel tells the listeners (source: this panel).
    bool mouseReleased(const QZCommonLib::QZMouseEvent* event) override;
    // A drag on the picture tells the listeners.
    bool mouseDragged(const QZCommonLib::QZMouseEvent* event) override;

    void actionPerformed(const QZCommonLib::QZActionEvent& event) override;

private:
    bool reportIfOnPicture(const QZCommonLib::QZMouseEvent* event);

    int card_ = 0;
    float scale_;
    QZCommonLib::QZSize pictureSize_;
    std::string pictureName_;
    bool dimmed_ = false;
    QZCommonLib::QZInvisibleToggleButton* clickArea_;  // a child
    QZCommonLib::QZImageLabel* picture_;               // a child
};
