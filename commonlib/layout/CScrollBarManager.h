// One scroll list of a layout: the item count and the top row shown by its
// row buttons, the thumb laid out in its track, the selected item with the
// row that shows it, and the scrolling by buttons, page areas, the thumb and
// the wheel. The renderer makes one per list number and links its parts.
#pragma once

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CScrollParts.h"

#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class CChatOneLineLabel;
class CMapRender;
class CObjDrawManager;
class CWheelArea;
class IUpdateScrollBtnValidity;

class CScrollBarManager {
public:
    // render: told to restart a scroll button's animation and to play cursor
    // overlays (null: neither). The list number comes with the top piece.
    explicit CScrollBarManager(CMapRender* render);
    virtual ~CScrollBarManager();
    CScrollBarManager(const CScrollBarManager&) = delete;
    CScrollBarManager& operator=(const CScrollBarManager&) = delete;

    // ---------------------------------------------------------------- set-up by the renderer

    // By element name "top", "mid" or "btm"; the top piece also gives the
    // list its name (its animation's) and number.
    void setThumbPiece(CScrollBarLabel* piece);
    void setScrollButton(CScrollButton* button);
    void addRowButton(CScrollBarButton* row);
    void addChatLine(CChatOneLineLabel* line) { chatLines_.push_back(line); }
    void setListArea(CWheelArea* area) { listArea_ = area; }
    // Needs the three thumb pieces and both scroll buttons (false without
    // them): the track runs from the top piece's corner to the bottom piece's
    // far corner, and the rows are the row buttons.
    bool setup();
    bool isSetUp() const { return setUp_; }

    // ---------------------------------------------------------------- the list

    // Lays the thumb out again; the top row stays where it is.
    void setItemCount(int count);
    int getItemCount() const { return itemCount_; }
    int getTopRow() const { return topRow_; }
    int getShownRows() const { return shownRows_; }
    int getListNumber() const { return listNumber_; }
    const std::string& getName() const { return name_; }
    // The item shown by row button `row` is highlighted when it is selected.
    void setSelectedItem(int item);
    int getSelectedItem() const { return selectedItem_; }
    // The row under the pointer (button index + top row), -1 for none.
    int getHoveredRow() const { return hoveredRow_; }
    void setHoveredRow(int row) { hoveredRow_ = row; }
    // Each move lays out the thumb and tells the listeners; false when the
    // line moves could not move (page moves always report true).
    bool lineUp();
    bool lineDown();
    bool pageUp();
    bool pageDown();
    // Told with the list number after every change of the top row; each once.
    void addScrollListener(IUpdateScrollBtnValidity* listener);
    void removeScrollListener(IUpdateScrollBtnValidity* listener);

    // The list area's rectangle (the wheel area), empty without one.
    RECT listRectangle() const;
    void setWheelHover(bool inside) { wheelHover_ = inside; }
    bool isWheelHover() const { return wheelHover_; }
    void setOwner(void* owner) { owner_ = owner; }
    void* getOwner() const { return owner_; }

    const RECT& trackRect() const { return track_; }
    const RECT& thumbRect() const { return thumb_; }
    const RECT& pageUpRect() const { return pageUpRect_; }
    const RECT& pageDownRect() const { return pageDownRect_; }
    bool isDragging() const { return dragging_; }
    const std::vector<CScrollBarButton*>& rowButtons() const { return rows_; }
    const std::vector<CChatOneLineLabel*>& chatLines() const { return chatLines_; }
    CScrollBarLabel* thumbPiece(int index) const { return pieces_[index]; }
    // The manager's own parts: the page-up, page-down and thumb areas.
    CScrollBarLabel* trackArea(int index) const { return areas_[index].part.get(); }

    // ---------------------------------------------------------------- from the parts

    void onPress(const QZMouseEvent& event, CScrollPart* part);
    void onDrag(const QZMouseEvent& event, CScrollPart* part);
    void onRelease(const QZMouseEvent& event, CScrollPart* part);

    // Both edges count.
    static bool rectContains(const RECT& rect, int x, int y);

private:
    struct TrackArea {
        std::unique_ptr<CFrmObject> object;
        std::unique_ptr<CScrollBarLabel> part;
    };

    void layoutThumb();
    void moved();
    void refreshHighlight();
    void scrollWheel(const QZMouseEvent& event);
    void pressTrack(const QZMouseEvent& event, const CScrollBarLabel& area);
    void dragThumb(const QZMouseEvent& event);

    CMapRender* render_;
    void* owner_ = nullptr;
    std::string name_;
    int itemCount_ = 0;
    int topRow_ = 0;
    int shownRows_ = 0;
    RECT track_{}, pageUpRect_{}, pageDownRect_{}, thumb_{};
    TrackArea areas_[3];  // page up, page down, thumb
    CScrollBarLabel* pieces_[3] = {};  // top, middle, bottom
    CScrollButton* up_ = nullptr;
    CScrollButton* down_ = nullptr;
    CWheelArea* listArea_ = nullptr;
    int listNumber_ = 0;
    int hoveredRow_ = -1;
    std::vector<CScrollBarButton*> rows_;
    std::vector<CChatOneLineLabel*> chatLines_;
    std::vector<IUpdateScrollBtnValidity*> listeners_;
    int selectedItem_ = 0;
    int thumbLength_ = 0;
    bool wheelHover_ = false;
    int dragX_ = 0, dragY_ = 0;
    int grabOffset_ = 0;
    bool dragging_ = false;
    bool setUp_ = false;
};

}  // namespace QZCommonLib
