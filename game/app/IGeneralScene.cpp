/*
 * Runs a window scene around one layout. enter() builds it through createLayout() and hooks up its
 * parts, update() and draw() drive it, and suspend() and resume() unhook and rehook it. Part
 * events arrive in actionPerformed(), which handles sound and click reaction before passing them
 * to onAction(). render_ is null until a layout has loaded, so methods that use it test it first.
 */
#include "game/app/IGeneralScene.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapFileReader.h"
#include "commonlib/layout/CMapRender.h"
#include "commonlib/base/DebugStream.h"
#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/layout/ImageViewer.h"
#include "commonlib/sound/SoundEffect.h"
#include "commonlib/sound/SoundResourceMap.h"
#include "game/app/SharedCursorsAndFactories.h"

#include <cp932.h>
#include <windows.h>

#include <cstdio>
#include <stdexcept>

using namespace QZCommonLib;

namespace {

constexpr std::uint32_t kPressed = 1, kReleased = 2, kLeftButton = 1;

// The window scenes show the battle's move cursor, the program's arrow.
void setStandardCursor() {
    if (AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance())
        framework->setHardwareCursor(getBattleCursor(BattleCursor::kMove));
}

}  // namespace

// The back buffer size at construction is kept as the design size, which computeLayoutMatrix()
// later divides by.
IGeneralScene::IGeneralScene()
    : designWidth_(frameworkBackBufferWidth()), designHeight_(frameworkBackBufferHeight()) {
    D3DXMatrixIdentity(&layoutMatrix_);
    D3DXMatrixScaling(&fullScreenMatrix_, static_cast<float>(designWidth_), static_cast<float>(designHeight_), 1);
}

IGeneralScene::~IGeneralScene() {
    setStandardCursor();
    // Works through render_, so it has to run before the resets below.
    detachLayout();
    buffer_.reset();  // first: its texture release still tells the render's parts
    render_.reset();
    background_.reset();
}

// ---------------------------------------------------------------- scene

QZComponent* IGeneralScene::componentAt(const QZMouseEvent* event) {
    // The scene's own components win over the layout's passive parts; null means neither was found
    // under the pointer.
    if (QZComponent* own = NullScene::componentAt(event)) return own;
    return render_ != nullptr ? render_->findPassivePartAt(*event) : nullptr;
}

void IGeneralScene::attachLayout() {
    if (render_ == nullptr) return;
    render_->addActionListener(this);
    render_->attachParts(*this);
}

// Undoes attachLayout() in reverse order. It can run twice in a row, as when a suspended scene is
// destroyed.
void IGeneralScene::detachLayout() {
    if (render_ == nullptr) return;
    render_->detachParts(*this);
    render_->removeActionListener(this);
}

void IGeneralScene::suspend() {
    setStandardCursor();
    detachLayout();
}

void IGeneralScene::resume() {
    setStandardCursor();
    attachLayout();
}

void IGeneralScene::enter() {
    // Has to come first, because attachLayout() does nothing while render_ is null.
    createLayout();
    // The base's own resume: a window's resume is its reaction to a window
    // above it closing, which entering is not.
    IGeneralScene::resume();
}

void IGeneralScene::update(float dt) {
    if (render_ != nullptr) render_->update(dt);
    // The clock also advances without a layout, so getSceneTime() keeps working after a failed
    // load.
    clock_ += dt;
}

void IGeneralScene::draw() {
    // The picture is drawn with the layout's sprite, so without a layout it does not appear even
    // when it is loaded.
    if (background_ != nullptr && backgroundShown_ && render_ != nullptr && render_->getSprite() != nullptr)
        background_->draw(render_->getSprite());
    if (render_ != nullptr) render_->draw();
    // Set even when there was nothing to draw, so actions get through in a window without a layout
    // too.
    drawn_ = true;
}

// WM_CTLCOLOREDIT of the framework's window: the device context in wParam,
// the edit window asking in lParam; each key-input and then each password
// part of the layout whose edit window that is answers for it.
void IGeneralScene::onCtlColor(HWND, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (render_ != nullptr) render_->onCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), result);
}

// ---------------------------------------------------------------- window hooks

void IGeneralScene::drawFullScreenColour(D3DCOLOR colour) {
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (render_ == nullptr || render_->getSprite() == nullptr || framework == nullptr) return;
    ID3DXSprite* sprite = render_->getSprite();
    // Opens a sprite pass of its own, so a caller must not be between Begin and End of the same
    // sprite.
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->SetTransform(&fullScreenMatrix_);
    sprite->Draw(framework->getWhiteTexture(), nullptr, nullptr, nullptr, colour);
    sprite->End();
}

bool IGeneralScene::onPartMouse(const QZMouseEvent& event, CGuiParts* part) {
    if (render_ == nullptr || event.button != kLeftButton) return false;
    if (event.kind == kPressed) return render_->onPartPressed(event, part);
    if (event.kind == kReleased) return render_->onPartReleased(event, part);
    return false;
}

void IGeneralScene::playButtonSound(CGuiParts* part) {
    // An unfinished overlay is a click animation still running; a further click during it stays
    // silent.
    if (render_ == nullptr || !render_->isOverlayFinished() || part == nullptr) return;
    const int number = part->getFrameObject()->soundNumber;
    if (number == 0) return;
    char name[16];
    // Pads to three digits, so 7 becomes "se007". Sixteen bytes hold the text of any 32-bit int.
    std::snprintf(name, sizeof name, "se%03d", number);
    SoundEffect* bank = SoundEffect::applicationBank();
    if (bank == nullptr) return;
    // A layout naming a sound the data lacks keeps its window usable, silent.
    try {
        bank->play(SoundResourceMap::getInstance()->getSoundId(name));
    } catch (const std::runtime_error& error) {
        basic_dbg_ostream() << "button sound " << name << ": " << error.what() << std::endl;
    }
}

void IGeneralScene::actionPerformed(const QZActionEvent& event) {
    if (!drawn_) return;
    CGuiParts* part = event.getSourceParts();
    if (event.mouseEvent != nullptr && part != nullptr && event.mouseEvent->kind == kReleased) {
        // The sound comes before onPartMouse(), because that call can start the click animation,
        // and playButtonSound() is silent while one runs.
        playButtonSound(part);
        onPartMouse(*event.mouseEvent, part);
    }
    // Reached by every event once the scene is drawn, including presses and events without a mouse
    // event or part, and whatever onPartMouse() returned.
    onAction(event);
}

void IGeneralScene::onLostDevice() {
    if (render_ != nullptr) render_->onLostDevice();
}

void IGeneralScene::onResetDevice() {
    // A reset may change the back buffer size, so the scale is worked out again from the current
    // one.
    computeLayoutMatrix();
    if (render_ != nullptr) render_->onResetDevice();
    if (background_ != nullptr) background_->updateScreenMatrix();
}

// ---------------------------------------------------------------- building

void IGeneralScene::computeLayoutMatrix() {
    // A design size of 1024 x 768 on a back buffer of 1280 x 960 gives 1.25 on both axes; equal
    // sizes give the identity.
    D3DXMatrixScaling(&layoutMatrix_,
                      static_cast<float>(frameworkBackBufferWidth()) / static_cast<float>(designWidth_),
                      static_cast<float>(frameworkBackBufferHeight()) / static_cast<float>(designHeight_), 1);
}

bool IGeneralScene::loadLayout(const std::string& name, const std::string& directory, bool reloadable) {
    buffer_ = std::make_unique<CMapBuffer>(reloadable);
    CMapFileReader reader(directory.empty() ? defaultMapDirectory : directory);
    if (AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance()) framework->setClearColor(0);
    if (!reader.ReadMapFile(name, *buffer_, frameworkDeviceOrNull())) {
        // MessageBoxA takes narrow text, so the message is converted from UTF-8 to CP932 before it
        // is shown.
        MessageBoxA(nullptr, (name + platform::utf8ToCp932("が見つかりませんでした")).c_str(), "ReadMapFile",
                    MB_OK);
        return false;
    }
    const D3DCOLOR background = 0;
    // Made only after a successful read, so a failed first load leaves render_ null, the state the
    // other methods test for. It receives a raw pointer; buffer_ remains the owner.
    render_ = std::make_unique<CMapRender>(buffer_.get(), this, &background, frameworkBackBufferWidth(),
                                           frameworkBackBufferHeight());
    computeLayoutMatrix();
    return true;
}

void IGeneralScene::setBackgroundPicture(const std::string& path) {
    if (path.empty()) return;
    // Frees the old picture before the new one loads, so the two are not held together. If loading
    // throws, background_ stays null and draw() skips it.
    background_.reset();
    background_ = std::make_unique<ImageViewer>(path, frameworkBackBufferWidth(), frameworkBackBufferHeight(), true);
    backgroundShown_ = true;
}
