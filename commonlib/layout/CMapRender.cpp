/*
 * Builds GUI parts from the animations of a map buffer, then steps, draws and hit-tests them. The
 * constructor does all the building: a first pass makes the parts, and once every animation has
 * been seen, lists and check boxes are linked by number or name and the draw order is filled.
 * After that, update() moves the animations and gives the parts their new frame objects, which
 * draw() and the pointer methods then read. The holders in managers_ own the parts; the lists by
 * kind, the groups and the draw order are bare pointers into them, fixed once building ends.
 */
#include "commonlib/layout/CMapRender.h"

#include "commonlib/gui/AbstractQZComponentLayer.h"
#include "commonlib/layout/CButtonLabel.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/layout/CKeyInputArea.h"
#include "commonlib/layout/CPullDownManager.h"
#include "commonlib/layout/CScrollBarManager.h"
#include "commonlib/layout/CTextAreaLabel.h"
#include "commonlib/layout/LayoutPartNames.h"

#include <cstdlib>

namespace QZCommonLib {

namespace {

// Divides the parts in the groups in two: forAttachable passes over these kinds, so they reach
// neither the layer nor its listeners, while findPassivePartAt looks at nothing else. Wheel areas
// never enter a group, so neither function meets them.
bool isPassive(int kind) {
    return kind == PartKind::textArea || kind == PartKind::cursor || kind == PartKind::wheelArea ||
           kind == PartKind::gauge || kind == PartKind::checkBox || kind == -1;
}

// The text limit of key-input and password areas: 400 characters and one.
constexpr int kMaxInputCharacters = 400 + 1;

// Buttons that stay selected; updateHover leaves their image alone while they are.
bool isKeptKind(int kind) { return kind == PartKind::keepButton || kind == PartKind::groupButton; }

// The buttons that link a check box by its name.
bool linksCheckBox(int kind) { return isKeptKind(kind) || kind == PartKind::scrollBarButton; }

// The part, noted in the renderer's list of its kind.
template <class Part>
std::unique_ptr<Part> kept(std::vector<Part*>& list, std::unique_ptr<Part> part) {
    // The list gets a bare pointer before ownership goes back to the caller; it stays good because
    // build() puts the part into a holder kept in managers_.
    list.push_back(part.get());
    return part;
}

// The object of the frame with that element id, or null.
CFrmObject* objectWithId(const CFrm& frame, int id) {
    // A linear search that takes the first match in the frame.
    for (const auto& object : frame.objects)
        if (object->elementId == id) return object.get();
    return nullptr;
}

}  // namespace

CMapRender::CMapRender(CMapBuffer* buffer, IActionListener* listener, const D3DCOLOR* background, int designWidth,
                       int designHeight)
    : backBufferWidth_(frameworkBackBufferWidth()), backBufferHeight_(frameworkBackBufferHeight()), buffer_(buffer),
      designWidth_(designWidth), designHeight_(designHeight), listener_(listener) {
    // Building comes before the sprite and does not need it. Without a device sprite_ stays null,
    // and draw() and the device callbacks then do nothing.
    build(background);
    if (IDirect3DDevice9* device = frameworkDeviceOrNull()) D3DXCreateSprite(device, &sprite_);
}

CMapRender::~CMapRender() {
    if (sprite_ != nullptr) sprite_->Release();
}

// Makes one part for each distinct element id of an animation, from the first frame object that
// carries it. Frames with the ids {1, 2} and {2, 3} give three parts: 1 and 2 from the first
// frame, 3 from the second. The kind comes from the animation's name, so all parts of one
// animation share kind and numbers.
void CMapRender::build(const D3DCOLOR* background) {
    auto& animations = buffer_->animations();
    for (size_t j = 0; j < animations.size(); ++j) {
        CAnimationBuffer& animation = *animations[j];
        // The total that advance() compares with the animations standing on their last frame.
        if (!animation.isLoop()) ++nonLooping_;
        // Both managers are made for every animation before its parts are known, and are kept
        // below only if a group button or a thumb piece turned up.
        auto groupManager = std::make_unique<CGroupButtonManager>();
        auto scrollManager = std::make_unique<CScrollBarManager>(this);
        bool scrollList = false;
        Group group;
        std::set<int> ids;
        for (const auto& frame : animation.frames()) {
            for (const auto& object : frame->objects) {
                // An id already seen in this animation has its part; later frames only supply new
                // objects for it through giveFrameObjects().
                if (!ids.insert(object->elementId).second) continue;
                const PartClass part = classifyPartName(animation.getName());
                // draw() reaches cursors through the overlay and pull-down areas through the open
                // lists, so their holders are made as not drawn.
                const bool drawn = part.kind != PartKind::cursor && part.kind != PartKind::pullDownArea &&
                                   part.kind != PartKind::checkBox;
                // The holder must exist before the widget, whose constructor takes a pointer to
                // it; setPart() then closes the circle by giving the holder the widget.
                auto manager = std::make_unique<CObjDrawManager>(animation.getFrameCount(), drawn, animation.getName());
                IDirect3DTexture9* texture = buffer_->getTexture();
                const int index = static_cast<int>(j);
                CFrmObject* o = object.get();
                std::unique_ptr<CGuiParts> widget;
                switch (part.kind) {
                case PartKind::button:
                    widget = std::make_unique<CButtonLabel>(texture, o, part.kind, index, manager.get());
                    break;
                case PartKind::scrollBar: {
                    auto piece =
                        std::make_unique<CScrollBarLabel>(texture, o, part.kind, index, manager.get(), part.number);
                    // The piece is registered while its own type is still at hand, before it moves
                    // into the base pointer. The move does not change its address.
                    scrollManager->setThumbPiece(piece.get());
                    scrollList = true;
                    widget = std::move(piece);
                    break;
                }
                case PartKind::scrollUp:
                case PartKind::scrollDown:
                    widget = kept(scrollButtons_, std::make_unique<CScrollButton>(texture, o, part.kind, index,
                                                                                  manager.get(), part.number));
                    break;
                case PartKind::textArea:
                    widget = kept(textAreas_, std::make_unique<CTextAreaLabel>(texture, o, part.kind, index,
                                                                               manager.get(), part.number));
                    // updateHover() passes over parts with input switched off, so this part keeps
                    // its state under the pointer.
                    widget->inputEnabled = false;
                    break;
                case PartKind::scrollBarButton:
                    widget =
                        kept(rowButtons_, std::make_unique<CScrollBarButton>(texture, o, part.kind, index,
                                                                             manager.get(), part.first, part.second));
                    break;
                case PartKind::pullDownButton:
                    widget = kept(pullDownButtons_, std::make_unique<CPullDownButton>(texture, o, part.kind, index,
                                                                                      manager.get(), part.number));
                    break;
                case PartKind::pullDownArea:
                    widget = kept(pullDownAreas_, std::make_unique<CPullDownArea>(texture, o, part.kind, index,
                                                                                  manager.get(), part.number));
                    break;
                case PartKind::chatLine:
                    widget =
                        kept(chatLines_, std::make_unique<CChatOneLineLabel>(texture, o, part.kind, index,
                                                                             manager.get(), part.first, part.second));
                    widget->inputEnabled = false;
                    break;
                case PartKind::cursor:
                    widget =
                        kept(cursors_, std::make_unique<CCursorLabel>(texture, o, part.kind, index, manager.get()));
                    widget->inputEnabled = false;
                    break;
                case PartKind::keepButton:
                    widget = std::make_unique<CKeepButtonLabel>(texture, o, part.kind, index, manager.get());
                    break;
                case PartKind::keyInput:
                case PartKind::passwordInput: {
                    // Both branches end as a pointer to CKeyInputArea, the base of the password
                    // area, which is why the two input lists have the same element type and can be
                    // walked by one loop.
                    auto area = part.kind == PartKind::keyInput
                                    ? std::make_unique<CKeyInputArea>(texture, o, part.kind, index, manager.get(),
                                                                      part.number, kMaxInputCharacters)
                                    : std::make_unique<CPassWordInputArea>(texture, o, part.kind, index,
                                                                           manager.get(), part.number,
                                                                           kMaxInputCharacters);
                    // The edit window is made here, during building; attachParts() and
                    // detachParts() later only show and hide it.
                    area->createWindow();
                    (part.kind == PartKind::keyInput ? keyInputs_ : passwordInputs_).push_back(area.get());
                    widget = std::move(area);
                    break;
                }
                case PartKind::wheelArea:
                    widget = kept(wheelAreas_, std::make_unique<CWheelArea>(texture, o, part.kind, index, manager.get(),
                                                                            part.number));
                    widget->inputEnabled = false;
                    break;
                case PartKind::groupButton: {
                    // The value is read from the leading digits of the name before the string is
                    // handed to splitGroupButtonLinks: "12x" gives 12, and a name without leading
                    // digits gives 0.
                    const int value = std::atoi(o->elementName.c_str());
                    splitGroupButtonLinks(o->elementName, o->secondName);
                    auto button = std::make_unique<CGroupButton>(texture, o, part.kind, index, manager.get(),
                                                                 part.number, value);
                    button->setManager(groupManager.get());
                    // The group manager lists the holders, not the buttons; findPartById() gets
                    // back to the button through the holder's part.
                    groupManager->members().push_back(manager.get());
                    widget = std::move(button);
                    break;
                }
                case PartKind::gauge:
                    widget = std::make_unique<CFullGaugeLabel>(texture, o, part.kind, index, manager.get(), part.number);
                    break;
                case PartKind::buttonPack:
                    widget = std::make_unique<CButtonPack>(texture, o, part.kind, index, manager.get(), part.first,
                                                           part.second);
                    break;
                case PartKind::checkBox:
                    widget = kept(checkBoxes_,
                                  std::make_unique<CCheckBoxLabel>(texture, o, part.kind, index, manager.get()));
                    break;
                default:
                    // Any kind without a case of its own becomes a plain part. The hidden kind
                    // also ends here and starts invisible.
                    widget = std::make_unique<CGuiParts>(texture, o, part.kind, index, manager.get());
                    widget->visible = part.kind != PartKind::hidden;
                    break;
                }
                // The static_cast is unchecked, so a kind added to linksCheckBox() must build a
                // class derived from CButtonLabel. This has to stand before setPart(), which takes
                // the widget away.
                if (linksCheckBox(part.kind)) linkedButtons_.push_back(static_cast<CButtonLabel*>(widget.get()));
                widget->backgroundColor = background != nullptr ? *background : 0xFFFFFFFF;
                manager->setPart(std::move(widget));
                buffer_->attach(manager.get());
                // Parts outside the group are not drawn by layer, hovered, attached or given new
                // frame objects. Wheel areas and pull-down areas are reached through their own
                // lists instead.
                if (part.kind != PartKind::wheelArea && part.kind != PartKind::pullDownArea)
                    group.push_back(manager.get());
                managers_.push_back(std::move(manager));
            }
        }
        // Frame presence: the frames of the animation that hold any sprite.
        for (CObjDrawManager* manager : group)
            for (size_t i = 0; i < animation.frames().size(); ++i)
                manager->framePresence()[i] = animation.frames()[i]->objects.empty() ? 0 : 1;
        // The buttons already point to this manager; moving the unique_ptr leaves the object where
        // it is, so those pointers hold.
        if (!groupManager->members().empty()) groupManagers_.push_back(std::move(groupManager));
        if (scrollList) scrollManagers_.push_back(std::move(scrollManager));
        builtIds_.push_back(std::move(ids));
        // A group is stored for every animation, even an empty one, because advance() pairs
        // groups_[i] with animation i.
        groups_.push_back(std::move(group));
    }
    for (const auto& manager : groupManagers_) manager->select(0);
    // The links wait until all animations are built, since a list's rows or a button's check box
    // may stand in a later animation than the part that refers to them.
    linkLists();
    for (CButtonLabel* button : linkedButtons_) button->setCheckBox(findCheckBox(button->checkBoxName()));
    // The multimap sorts by layer and keeps insertion order within one, so on equal layers a part
    // of a later animation is drawn over one of an earlier. The key is the layer at this moment; a
    // frame object with another layer does not move the part.
    for (const Group& group : groups_)
        for (CObjDrawManager* manager : group) drawOrder_.emplace(manager->part()->getFrameObject()->layer, manager);
}

// Each pull-down button gets a list with the first area of its number; each
// scroll list its buttons, rows, chat lines and wheel area by number.
void CMapRender::linkLists() {
    // Every button gets a pull-down of its own, also when no area has its number. Two buttons with
    // the same number both receive the same first area.
    for (CPullDownButton* button : pullDownButtons_) {
        auto pullDown = std::make_unique<CPullDownManager>(listener_);
        pullDown->addButton(button);
        for (CPullDownArea* area : pullDownAreas_)
            if (area->listNumber() == button->listNumber()) {
                pullDown->addArea(area);
                break;
            }
        // Called once the button and the area, if there is one, are in place.
        pullDown->layout();
        pullDowns_.push_back(std::move(pullDown));
    }
    for (const auto& list : scrollManagers_) {
        const int number = list->getListNumber();
        for (CScrollButton* button : scrollButtons_)
            if (button->listNumber() == number) list->setScrollButton(button);
        for (CScrollBarButton* row : rowButtons_)
            if (row->listNumber() == number) list->addRowButton(row);
        for (CChatOneLineLabel* line : chatLines_)
            if (line->firstNumber() == number) list->addChatLine(line);
        for (CWheelArea* area : wheelAreas_)
            if (area->listNumber() == number) list->setListArea(area);
        // Runs last, when the buttons, rows, chat lines and wheel area with this number have all
        // been handed over.
        list->setup();
    }
}

// A D3DX sprite holds device resources that must be let go before the device is reset and taken up
// again after it, so these two calls belong on either side of the reset.
void CMapRender::onLostDevice() {
    if (sprite_ != nullptr) sprite_->OnLostDevice();
}

void CMapRender::onResetDevice() {
    if (sprite_ != nullptr) sprite_->OnResetDevice();
}

void CMapRender::update(float dt) {
    // The clock turns the elapsed time into whole frames; when it gives 0 the animations rest,
    // while the fade still moves on by the raw time.
    if (const int frames = clock_.advance(dt)) advance(frames);
    fade_.update(dt);
}

// Points each part at the object with its id in the animation's current frame. A part whose id is
// not in that frame keeps the object it had, and a frame number outside the stored frames changes
// nothing.
void CMapRender::giveFrameObjects(int animation, const Group& group) {
    const CAnimationBuffer& buffer = *buffer_->animations()[static_cast<size_t>(animation)];
    const int current = buffer.getCurrentFrame();
    if (current < 0 || current >= static_cast<int>(buffer.frames().size())) return;
    for (CObjDrawManager* manager : group) {
        CGuiParts* part = manager->part();
        // A cursor's object is set by advance(), and only while it is the overlay.
        if (part->getKind() == PartKind::cursor) continue;
        if (CFrmObject* object = objectWithId(*buffer.frames()[static_cast<size_t>(current)], part->getElementId()))
            part->setFrameObject(object);
    }
}

void CMapRender::advance(int frames) {
    auto& animations = buffer_->animations();
    int finished = 0;
    for (size_t i = 0; i < animations.size(); ++i) {
        CAnimationBuffer& animation = *animations[i];
        // The overlay's animation is stepped on its own below; without this skip it would move
        // twice. It is not counted as finished while it plays either.
        if (overlay_ != nullptr && overlay_->getAnimationIndex() == static_cast<int>(i)) continue;
        animation.advanceTo(animation.getCurrentFrame() + frames);
        giveFrameObjects(static_cast<int>(i), groups_[i]);
        // Finished means standing on the last frame: with 30 frames, on frame 29.
        if (!animation.isLoop() && animation.getCurrentFrame() == animation.getFrameCount() - 1) ++finished;
    }
    if (overlay_ != nullptr) {
        CAnimationBuffer& animation = *animations[static_cast<size_t>(overlay_->getAnimationIndex())];
        animation.advanceTo(animation.getCurrentFrame() + frames);
        const int current = animation.getCurrentFrame();
        if (current >= 0 && current < static_cast<int>(animation.frames().size()))
            if (CFrmObject* object = objectWithId(*animation.frames()[static_cast<size_t>(current)],
                                                  overlay_->getElementId()))
                overlay_->setFrameObject(object);
        // The overlay is dropped as soon as its last frame is reached, so draw() no longer shows
        // that frame: with 10 frames, reaching frame 9 ends it. From then on its animation is
        // stepped with the others.
        if (current == animation.getFrameCount() - 1) {
            overlay_ = nullptr;
            overlayFirst_ = overlaySecond_ = 0;
        }
    }
    // Once set, the flag stays until playAnimation() clears it. A layout with only looping
    // animations has 0 on both sides and gets it on the first step.
    if (finished == nonLooping_) allFinished_ = true;
}

void CMapRender::draw() {
    if (sprite_ == nullptr || drawOrder_.empty()) return;
    D3DXMATRIX scale;
    // The casts keep the fraction: 800 over 1600 gives 0.5, where integer division would give 0.
    D3DXMatrixScaling(&scale, static_cast<float>(designWidth_) / static_cast<float>(backBufferWidth_),
                      static_cast<float>(designHeight_) / static_cast<float>(backBufferHeight_), 1);
    const float alpha = fade_.alpha();
    const int highest = drawOrder_.rbegin()->first;
    // Layers are drawn from 0 upward, so higher ones cover lower ones and a part on a negative
    // layer is not reached. A number without parts gives an empty range.
    for (int layer = 0; layer <= highest; ++layer) {
        const auto [first, last] = drawOrder_.equal_range(layer);
        for (auto it = first; it != last; ++it) {
            CObjDrawManager* manager = it->second;
            CGuiParts* part = manager->part();
            const CAnimationBuffer& animation = *buffer_->animations()[static_cast<size_t>(part->getAnimationIndex())];
            const int current = animation.getCurrentFrame();
            // The range tests must stand before the framePresence() lookup, which is indexed by
            // the current frame. The last test drops parts whose animation holds no sprite at all
            // in this frame.
            if (!part->visible || !manager->isDrawn() || current < 0 || current >= manager->frameCount() ||
                !manager->framePresence()[static_cast<size_t>(current)])
                continue;
            // End() flushes the sprite batch, so each part is drawn out before the next one
            // begins.
            sprite_->Begin(D3DXSPRITE_ALPHABLEND);
            part->drawState(sprite_, scale, manager->getState(), alpha);
            sprite_->End();
        }
    }
    // Drawn after all layers and so on top of them, without the fade's alpha.
    if (overlay_ != nullptr) {
        sprite_->Begin(D3DXSPRITE_ALPHABLEND);
        overlay_->drawAt(sprite_, scale, overlayFirst_, overlaySecond_);
        sprite_->End();
    }
    // Open lists come last and cover even the overlay; they do not take the fade's alpha either.
    for (const auto& pullDown : pullDowns_) {
        if (!pullDown->isOpen()) continue;
        for (CPullDownArea* area : pullDown->areas())
            for (int row = 0; row < pullDown->getRowCount(); ++row) {
                sprite_->Begin(D3DXSPRITE_ALPHABLEND);
                area->drawRow(sprite_, scale, 0, row);
                sprite_->End();
            }
    }
}

bool CMapRender::interactive(const CGuiParts* part) const { return part->isHoverable(); }

template <class Visit>
static void forAttachable(std::vector<CMapRender::Group>& groups, Visit visit) {
    for (const CMapRender::Group& group : groups)
        for (CObjDrawManager* manager : group)
            if (!isPassive(manager->part()->getKind())) visit(manager->part());
}

template <class Visit>
void CMapRender::forListParts(Visit visit) {
    // The three track areas of each list belong to the list, not to a group, so they are visited
    // separately. Attaching, detaching and both listener methods go through this one function and
    // therefore cover the same parts.
    for (const auto& list : scrollManagers_)
        for (int i = 0; i < 3; ++i) visit(list->trackArea(i));
    forAttachable(groups_, visit);
}

// The open list's picker lies over the parts below it, so it comes last.
void CMapRender::attachParts(AbstractQZComponentLayer& layer) {
    forListParts([&](CGuiParts* part) { layer.addComponent(part); });
    for (const auto& pullDown : pullDowns_) layer.addComponent(pullDown->hitChecker());
    showEditWindows(SW_SHOW);
}

void CMapRender::detachParts(AbstractQZComponentLayer& layer) {
    forListParts([&](CGuiParts* part) { layer.removeComponent(part); });
    for (const auto& pullDown : pullDowns_) layer.removeComponent(pullDown->hitChecker());
    showEditWindows(SW_HIDE);
}

void CMapRender::showEditWindows(int command) {
    // Areas without a window are passed over.
    for (const auto* areas : {&keyInputs_, &passwordInputs_})
        for (CKeyInputArea* area : *areas)
            if (area->getWindowHandle() != nullptr) ShowWindow(area->getWindowHandle(), command);
}

bool CMapRender::onCtlColor(HDC dc, HWND control, LRESULT* result) {
    for (const auto* areas : {&keyInputs_, &passwordInputs_})
        for (CKeyInputArea* area : *areas)
            if (area->onCtlColor(dc, control, result)) return true;
    return false;
}

void CMapRender::addActionListener(IActionListener* listener) {
    // Pull-down hit checkers are not visited here; the pull-down managers received the
    // constructor's listener in linkLists().
    forListParts([&](CGuiParts* part) { part->addActionListener(listener); });
}

void CMapRender::removeActionListener(IActionListener* listener) {
    forListParts([&](CGuiParts* part) { part->removeActionListener(listener); });
    for (const auto& pullDown : pullDowns_) pullDown->hitChecker()->removeActionListener(listener);
}

bool CMapRender::onPartPressed(const QZMouseEvent&, CGuiParts* part) {
    return part != nullptr && part->getKind() == PartKind::hitChecker;
}

bool CMapRender::onPartReleased(const QZMouseEvent& event, CGuiParts* part) {
    // The pointer must still be over the part when the button goes up; a release after dragging
    // off it does nothing.
    if (part == nullptr || !part->hitTest(event.x, event.y) || !interactive(part)) return false;
    const auto* button = dynamic_cast<const CButtonLabel*>(part);
    // If another overlay is still running, playOverlay() refuses this one, but the part's
    // animation restarts and the release counts as handled all the same.
    if (button != nullptr && button->hasCursor())
        playOverlay(button->cursorName(), button->cursorOffsetX(), button->cursorOffsetY(), part);
    restartPartAnimation(part);
    return true;
}

// All parts of the animation start again with it, since they share one frame counter. Unlike
// playAnimation(), this leaves allFinished_ as it is; an index outside the buffer is ignored.
void CMapRender::restartPartAnimation(CGuiParts* part) {
    const int index = part->getAnimationIndex();
    if (index >= 0 && index < static_cast<int>(buffer_->animations().size()))
        buffer_->animations()[static_cast<size_t>(index)]->setCurrentFrame(0);
}

CScrollBarManager* CMapRender::findScrollBarManager(const std::string& name) {
    for (const auto& list : scrollManagers_)
        if (list->getName() == name) return list.get();
    return nullptr;
}

CScrollBarManager* CMapRender::findScrollBarManager(int number) {
    for (const auto& list : scrollManagers_)
        if (list->getListNumber() == number) return list.get();
    return nullptr;
}

CPullDownManager* CMapRender::findPullDownManager(int number) {
    // The first button is enough, as linkLists() gives each pull-down exactly one. Of several with
    // the same number, the first built is returned.
    for (const auto& pullDown : pullDowns_)
        if (!pullDown->buttons().empty() && pullDown->buttons().front()->listNumber() == number) return pullDown.get();
    return nullptr;
}

CGuiParts* CMapRender::findPassivePartAt(const QZMouseEvent& event) {
    // Searches in building order, not by layer: where two passive parts overlap, the one built
    // first is returned, even if the other is drawn over it.
    for (const Group& group : groups_)
        for (CObjDrawManager* manager : group) {
            CGuiParts* part = manager->part();
            if (isPassive(part->getKind()) && part->visible && part->hitTest(event.x, event.y)) return part;
        }
    return nullptr;
}

void CMapRender::startFade(float from, float to, float seconds) { fade_.start(from, to, seconds); }

void CMapRender::attachAnimationObserver(const std::string& name, IObserver* observer) {
    // Only the first animation with the name gets the observer; an unknown name does nothing.
    for (const auto& animation : buffer_->animations())
        if (animation->getName() == name) {
            animation->attach(observer);
            return;
        }
}

void CMapRender::playAnimation(int index, int frame) {
    if (index < 0 || index >= static_cast<int>(buffer_->animations().size())) return;
    buffer_->animations()[static_cast<size_t>(index)]->setCurrentFrame(frame);
    // Makes advance() judge again whether all animations are finished. After starting a looping
    // animation while the others stand at their end, the next step sets the flag again.
    allFinished_ = false;
}

CGuiParts* CMapRender::findPartByName(const std::string& name) {
    // All holders of a group carry their animation's name, so this gives the group's first part.
    // Wheel and pull-down areas are in no group and cannot be found this way.
    for (const Group& group : groups_)
        for (CObjDrawManager* manager : group)
            if (manager->animationName() == name) return manager->part();
    return nullptr;
}

CMapRender::Group* CMapRender::findGroupByName(const std::string& name) {
    // The names are read from the holders, so a group without parts is not found. The returned
    // pointer stays good because groups_ does not change after building.
    for (Group& group : groups_)
        for (CObjDrawManager* manager : group)
            if (manager->animationName() == name) return &group;
    return nullptr;
}

CGuiParts* CMapRender::findPartInGroup(const std::string& groupName, const std::string& elementName) {
    Group* group = findGroupByName(groupName);
    // An empty element name is turned away, as it would otherwise match the first part without a
    // name.
    if (group == nullptr || elementName.empty()) return nullptr;
    for (CObjDrawManager* manager : *group)
        if (manager->part()->getElementName() == elementName) return manager->part();
    return nullptr;
}

void CMapRender::setGroupHidden(Group* group, bool hidden) {
    // Null is accepted, so the result of findGroupByName() can be passed straight in.
    if (group == nullptr) return;
    for (CObjDrawManager* manager : *group) manager->part()->visible = !hidden;
}

CGroupButtonManager* CMapRender::findPartById(int number) {
    for (const auto& manager : groupManagers_) {
        // Only group buttons are put into these managers, which makes the cast valid, and managers
        // without members were not kept, so front() exists. All members come from one animation
        // and share its group number, so the first speaks for all.
        const auto* first = static_cast<const CGroupButton*>(manager->members().front()->part());
        if (first->groupNumber() == number) return manager.get();
    }
    return nullptr;
}

void CMapRender::updateHover(const QZMouseEvent& event) {
    // The lists with a row under the pointer in this pass; all others lose their hovered row
    // below.
    std::set<CScrollBarManager*> marked;
    for (const Group& group : groups_)
        for (CObjDrawManager* manager : group) {
            CGuiParts* part = manager->part();
            if (!part->inputEnabled || !interactive(part)) continue;
            if (isKeptKind(part->getKind()) && part->isSelected()) continue;  // shows its selected image
            const bool inside = part->hitTest(event.x, event.y);
            // A part whose frame object has no states stays at 0 even under the pointer.
            manager->setState(inside && part->getFrameObject()->stateCount > 0 ? 1 : 0);
            if (inside && part->getKind() == PartKind::scrollBarButton) {
                auto* row = static_cast<CScrollBarButton*>(part);
                if (CScrollBarManager* list = row->scrollManager()) {
                    // Turns the row's place on screen into its place in the list: row 2 with top
                    // row 10 gives entry 12.
                    list->setHoveredRow(row->rowIndex() + list->getTopRow());
                    marked.insert(list);
                }
            }
        }
    for (const auto& list : scrollManagers_) {
        if (!marked.contains(list.get())) list->setHoveredRow(-1);
        // The thumb's pieces show their pointer-over image together.
        const bool overThumb = list->trackArea(2)->hitTest(event.x, event.y);
        // Has to follow the loop over the groups, which sets each piece by its own hit test; here
        // the whole thumb decides for all of them. A list may have fewer than three pieces, hence
        // the null test.
        for (int i = 0; i < 3; ++i)
            if (CScrollBarLabel* piece = list->thumbPiece(i); piece != nullptr && piece->getDrawManager() != nullptr)
                piece->getDrawManager()->setState(overThumb ? 1 : 0);
    }
    // The wheel area only supplies the list number; the pointer is tested against the list's own
    // rectangle.
    for (CWheelArea* area : wheelAreas_)
        if (CScrollBarManager* list = findScrollBarManager(area->listNumber()))
            list->setWheelHover(CScrollBarManager::rectContains(list->listRectangle(), event.x, event.y));
}

CCursorLabel* CMapRender::findOverlayPart(const std::string& name) {
    // The cursor parts do not take part in the group search by name here; the first cursor whose
    // animation has the name is used.
    for (CCursorLabel* cursor : cursors_)
        if (buffer_->animations()[static_cast<size_t>(cursor->getAnimationIndex())]->getName() == name) return cursor;
    return nullptr;
}

CCheckBoxLabel* CMapRender::findCheckBox(const std::string& name) {
    for (CCheckBoxLabel* box : checkBoxes_)
        if (buffer_->animations()[static_cast<size_t>(box->getAnimationIndex())]->getName() == name) return box;
    return nullptr;
}

void CMapRender::playOverlay(const std::string& name, int first, int second, CGuiParts* starter) {
    // A running overlay is not interrupted, while one whose animation has ended may be replaced.
    if (overlay_ != nullptr &&
        !buffer_->animations()[static_cast<size_t>(overlay_->getAnimationIndex())]->hasEnded())
        return;
    CCursorLabel* cursor = findOverlayPart(name);
    // An unknown name returns before anything is changed.
    if (cursor == nullptr) return;
    overlay_ = cursor;
    overlayFirst_ = first;
    overlaySecond_ = second;
    CAnimationBuffer& animation = *buffer_->animations()[static_cast<size_t>(cursor->getAnimationIndex())];
    // Rewinds the animation, which may still stand where its last run ended, and then tells it
    // which part started it.
    animation.setCurrentFrame(0);
    animation.setStarter(starter);
}

}  // namespace QZCommonLib
