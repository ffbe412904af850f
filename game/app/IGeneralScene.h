// The base of every 2D window scene (the maker logos, the main, option,
// confirmation and error windows): a scene that owns one layout and an
// optional full-screen picture. A derived window loads its layout in
// createLayout (called when the scene is entered), reacts to its parts in
// onAction and to the end of their click animations through an observer of
// its own. The base turns the release of a layout part into its button sound
// and its click animation, and ignores every action until the scene has been
// drawn once, so a window cannot act on input aimed at the screen before it.
// Main thread only.
#pragma once

#include "commonlib/gui/IActionListener.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/layout/IUpdateScrollBtnValidity.h"
#include "game/app/NullScene.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <memory>
#include <string>

namespace QZCommonLib {
class CGuiParts;
class CMapBuffer;
class CMapRender;
class ImageViewer;
}  // namespace QZCommonLib

class IGeneralScene : public NullScene,
                      public QZCommonLib::IActionListener,
                      public QZCommonLib::IUnManagedDeviceClient,
                      public QZCommonLib::IUpdateScrollBtnValidity {
public:
    // No layout and no picture yet; the design size is the framework's back
    // buffer now.
    IGeneralScene();
    // Restores the standard cursor and takes the layout's parts out of the
    // scene before the layout goes.
    ~IGeneralScene() override;
    IGeneralScene(const IGeneralScene&) = delete;
    IGeneralScene& operator=(const IGeneralScene&) = delete;

    // ---------------------------------------------------------------- scene

    // The scene's own components from the last added, then the layout's
    // passive parts (text areas, gauges...) under the pointer.
    QZCommonLib::QZComponent* componentAt(const QZCommonLib::QZMouseEvent* event) override;
    // Standard cursor; the layout's parts leave the scene and stop telling it.
    void suspend() override;
    // Standard cursor; the layout's parts join the scene and tell it again
    // (a part or listener already there is not added twice).
    void resume() override;
    // Advances the layout's animations and fade, and the scene clock.
    void update(float dt) override;
    // The background picture (when shown and a layout is loaded), then the
    // layout; marks the scene drawn.
    void draw() override;
    // createLayout, then what resume does.
    void enter() override;
    // The layout's key-input and then password parts answer the request of
    // their own edit window.
    void onCtlColor(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---------------------------------------------------------------- window hooks

    // The colour (ARGB, blended) over the whole screen with the layout's
    // sprite; nothing without a layout.
    virtual void drawFullScreenColour(D3DCOLOR colour);
    // Left button only: a press or a release of the part handed to the
    // layout (a release plays the part's click animation with the part as
    // its payload, unless a click animation still runs). Whether it acted.
    virtual bool onPartMouse(const QZCommonLib::QZMouseEvent& event, QZCommonLib::CGuiParts* part);
    // "se" + the part's sound number ("%03d"), unless the number is 0 or a
    // click animation still runs.
    virtual void playButtonSound(QZCommonLib::CGuiParts* part);
    // Every action of the layout's parts, once the scene has been drawn.
    virtual void onAction(const QZCommonLib::QZActionEvent& event) { (void)event; }
    // Loads the window's one layout; called by enter.
    virtual void createLayout() {}

    // From the layout's parts: see the top of the file.
    void actionPerformed(const QZCommonLib::QZActionEvent& event) override;

    void onLostDevice() override;
    // The layout matrix and the picture's screen matrix follow the back buffer.
    void onResetDevice() override;

    // ---------------------------------------------------------------- building

    // Reads the layout name below directory (empty: "Resource\MenuData\");
    // a reloadable one gives its atlas back around battles. Sets the clear
    // colour to black first. A layout that cannot be read shows the reader's
    // box and then name + "が見つかりませんでした" captioned "ReadMapFile" and
    // gives false: the scene then runs without a layout.
    bool loadLayout(const std::string& name, const std::string& directory, bool reloadable);
    // Replaces the background picture with that file stretched over the
    // screen; an empty path keeps the current one.
    void setBackgroundPicture(const std::string& path);

protected:
    // Null until a layout was loaded.
    QZCommonLib::CMapRender* getMapRender() const { return render_.get(); }
    QZCommonLib::CMapBuffer* getMapBuffer() const { return buffer_.get(); }
    QZCommonLib::ImageViewer* getBackgroundPicture() const { return background_.get(); }
    // Seconds since the scene was first updated.
    float getSceneTime() const { return clock_; }
    bool isDrawn() const { return drawn_; }
    // Back buffer over design size, for the windows' own drawing.
    const D3DXMATRIX& getLayoutMatrix() const { return layoutMatrix_; }

private:
    void attachLayout();
    void detachLayout();
    void computeLayoutMatrix();

    std::unique_ptr<QZCommonLib::CMapBuffer> buffer_;
    std::unique_ptr<QZCommonLib::CMapRender> render_;
    float clock_ = 0;
    bool drawn_ = false;
    int designWidth_, designHeight_;
    D3DXMATRIX layoutMatrix_;
    std::unique_ptr<QZCommonLib::ImageViewer> background_;
    bool backgroundShown_ = false;
    D3DXMATRIX fullScreenMatrix_;
};
