// A loaded layout running as a 2D window: one part per sprite of every
// animation, of the kind its animation's name selects, grouped by animation;
// the animations advanced at 60 frames per second, the parts drawn layer by
// layer with an optional fade, and the cursor animations played as overlays
// when a part that links one is released.
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/layout/LayoutTiming.h"

#include <d3dx9.h>
#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QZCommonLib {

class AbstractQZComponentLayer;
class CButtonLabel;
class CCheckBoxLabel;
class CCursorLabel;
class CGroupButtonManager;
class CGuiParts;
class CMapBuffer;
class CChatOneLineLabel;
class CKeyInputArea;
class CObjDrawManager;
class CPullDownArea;
class CPullDownButton;
class CPullDownManager;
class CScrollBarButton;
class CScrollBarManager;
class CScrollButton;
class CTextAreaLabel;
class CWheelArea;
class IActionListener;
class IObserver;
struct QZMouseEvent;

class CMapRender : public IUnManagedDeviceClient {
public:
    using Group = std::vector<CObjDrawManager*>;

    // Builds the parts of the buffer (not owned; it must go before the
    // render) and the sprite on the framework's device. background: the
    // parts' background colour, or null for -1.
    CMapRender(CMapBuffer* buffer, IActionListener* listener, const D3DCOLOR* background, int designWidth,
               int designHeight);
    ~CMapRender() override;
    CMapRender(const CMapRender&) = delete;
    CMapRender& operator=(const CMapRender&) = delete;

    void onLostDevice() override;
    void onResetDevice() override;

    void update(float dt);
    void draw();
    // The interactive parts into (out of) the layer.
    void attachParts(AbstractQZComponentLayer& layer);
    void detachParts(AbstractQZComponentLayer& layer);
    void addActionListener(IActionListener* listener);
    void removeActionListener(IActionListener* listener);
    // Whether the part is the hit-test part of a pull-down (none here).
    bool onPartPressed(const QZMouseEvent& event, CGuiParts* part);
    // A release over an interactive part plays its cursor overlay and
    // restarts its animation; true then.
    bool onPartReleased(const QZMouseEvent& event, CGuiParts* part);
    bool isOverlayFinished() const { return overlay_ == nullptr; }
    bool isAllFinished() const { return allFinished_; }
    // The layout's sprite (null without a device): windows draw with it too.
    ID3DXSprite* getSprite() const { return sprite_; }
    CGuiParts* findPassivePartAt(const QZMouseEvent& event);

    // The alpha of every part from `from` to `to` over the seconds.
    void startFade(float from, float to, float seconds);
    void attachAnimationObserver(const std::string& name, IObserver* observer);
    void playAnimation(int index, int frame);
    CGuiParts* findPartByName(const std::string& name);
    Group* findGroupByName(const std::string& name);
    CGuiParts* findPartInGroup(const std::string& group, const std::string& elementName);
    void setGroupHidden(Group* group, bool hidden);
    // The group-button manager of that group number.
    CGroupButtonManager* findPartById(int number);
    void updateHover(const QZMouseEvent& event);
    CCursorLabel* findOverlayPart(const std::string& name);
    CCheckBoxLabel* findCheckBox(const std::string& name);
    // Plays the cursor part of that animation name over the layout, unless
    // an overlay is still running.
    void playOverlay(const std::string& name, int first, int second, CGuiParts* starter);
    // The part's animation from its first frame again.
    void restartPartAnimation(CGuiParts* part);
    // The scroll list by the animation name of its thumb, or by its number; null when none.
    CScrollBarManager* findScrollBarManager(const std::string& name);
    CScrollBarManager* findScrollBarManager(int number);
    // The pull-down list of that number, or null.
    CPullDownManager* findPullDownManager(int number);
    // A control-colour request (WM_CTLCOLOREDIT: device context in wParam,
    // control in lParam) answered by the key-input area, then the password
    // area, whose edit window the control is; false when none is.
    bool onCtlColor(HDC dc, HWND control, LRESULT* result);
    const std::vector<CKeyInputArea*>& keyInputAreas() const { return keyInputs_; }
    const std::vector<CKeyInputArea*>& passwordAreas() const { return passwordInputs_; }

private:
    void build(const D3DCOLOR* background);
    void linkLists();
    void showEditWindows(int command);
    // The scroll lists' track areas, then every part the scene's layer holds.
    template <class Visit>
    void forListParts(Visit visit);
    void advance(int frames);
    void giveFrameObjects(int animation, const Group& group);
    bool interactive(const CGuiParts* part) const;

    bool allFinished_ = false;
    int backBufferWidth_, backBufferHeight_;
    ID3DXSprite* sprite_ = nullptr;
    std::vector<std::set<int>> builtIds_;
    std::vector<Group> groups_;
    CMapBuffer* buffer_;
    LayoutFrameClock clock_;
    int designWidth_, designHeight_;
    int nonLooping_ = 0;
    std::vector<std::unique_ptr<CScrollBarManager>> scrollManagers_;
    std::vector<std::unique_ptr<CGroupButtonManager>> groupManagers_;
    std::vector<std::unique_ptr<CPullDownManager>> pullDowns_;
    std::vector<CCursorLabel*> cursors_;
    CCursorLabel* overlay_ = nullptr;
    int overlayFirst_ = 0, overlaySecond_ = 0;
    IActionListener* listener_;
    std::vector<CCheckBoxLabel*> checkBoxes_;
    std::vector<CScrollButton*> scrollButtons_;
    std::vector<CScrollBarButton*> rowButtons_;
    std::vector<CChatOneLineLabel*> chatLines_;
    std::vector<CWheelArea*> wheelAreas_;
    std::vector<CTextAreaLabel*> textAreas_;
    std::vector<CPullDownButton*> pullDownButtons_;
    std::vector<CPullDownArea*> pullDownAreas_;
    std::vector<CKeyInputArea*> keyInputs_;
    std::vector<CKeyInputArea*> passwordInputs_;
    std::vector<CButtonLabel*> linkedButtons_;  // scroll-bar, keep and group buttons
    std::vector<std::unique_ptr<CObjDrawManager>> managers_;  // every part's holder
    std::multimap<int, CObjDrawManager*> drawOrder_;
    LayoutFade fade_;
};

}  // namespace QZCommonLib
