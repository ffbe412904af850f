// The button parts of a layout: plain buttons that fire on release, kept
// buttons that toggle, group buttons of which one is selected, and button
// packs; each may link a cursor part (its overlay) and a check box.
#pragma once

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/LayoutPartNames.h"

#include <string>
#include <vector>

namespace QZCommonLib {

class CGroupButton;

class CButtonLabel : public CGuiParts {
public:
    CButtonLabel(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                 CObjDrawManager* manager);

    virtual bool hasCursor() const { return links_.hasCursor; }
    virtual int cursorOffsetX() const { return links_.cursorX; }
    virtual int cursorOffsetY() const { return links_.cursorY; }
    virtual int checkBoxOffsetX() const { return links_.checkBoxX; }
    virtual int checkBoxOffsetY() const { return links_.checkBoxY; }
    virtual const std::string& cursorName() const { return links_.cursorName; }
    virtual const std::string& checkBoxName() const { return links_.checkBoxName; }
    // Only a four-state button can be disabled: false, and no change, else.
    virtual bool setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }
    virtual bool hasFourStates() const { return fourStates_; }
    virtual CCheckBoxLabel* checkBox() const { return checkBox_; }
    virtual void setCheckBox(CCheckBoxLabel* checkBox) { checkBox_ = checkBox; }
    virtual bool hasCheckBox() const { return links_.hasCheckBox; }

    bool isHoverable() const override { return true; }
    // Left button only: the press takes the capture, the release lets it go.
    bool mousePressed(const QZMouseEvent* event) override;
    bool mouseReleased(const QZMouseEvent* event) override;
    bool onPress(const QZMouseEvent& event) override;
    // An enabled button is selected while it fires its action; true.
    bool onRelease(const QZMouseEvent& event) override;
    // State image 3 while disabled; then the linked check box.
    void drawState(ID3DXSprite* sprite, const D3DXMATRIX& parent, int state, float alpha) override;

private:
    ButtonLinks links_;
    bool fourStates_;
    bool enabled_ = true;
    CCheckBoxLabel* checkBox_ = nullptr;
};

// Toggles on every release and shows its selected image while selected.
class CKeepButtonLabel : public CButtonLabel {
public:
    using CButtonLabel::CButtonLabel;
    bool onRelease(const QZMouseEvent& event) override;
    void setSelected(bool selected) override;
};

// The group buttons of one animation: one of them is selected.
class CGroupButtonManager {
public:
    class Listener {
    public:
        virtual void groupButtonPressed(const QZMouseEvent& event, CGroupButton* button) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~CGroupButtonManager() = default;
    // Selects the first member with that index in the group, clears the rest.
    virtual void select(int index);
    virtual int getSelected() const { return selected_; }
    virtual std::vector<CObjDrawManager*>& members() { return members_; }
    virtual void setOwner(void* owner) { owner_ = owner; }
    virtual void* getOwner() const { return owner_; }
    virtual void notifyPress(const QZMouseEvent& event, CGroupButton* button);
    // The released button becomes the selected one.
    virtual void onReleased(const QZMouseEvent& event, CGroupButton* button);
    virtual void setPrevious(int index) { previous_ = index; }
    virtual int getPrevious() const { return previous_; }
    virtual void setListener(Listener* listener) { listener_ = listener; }

private:
    int selected_ = 0;
    void* owner_ = nullptr;
    std::vector<CObjDrawManager*> members_;
    int previous_ = 0;
    Listener* listener_ = nullptr;
};

class CGroupButton : public CKeepButtonLabel {
public:
    CGroupButton(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                 CObjDrawManager* manager, int groupNumber, int indexInGroup)
        : CKeepButtonLabel(texture, object, kind, animationIndex, manager), groupNumber_(groupNumber),
          indexInGroup_(indexInGroup) {}

    virtual int indexInGroup() const { return indexInGroup_; }
    virtual int groupNumber() const { return groupNumber_; }
    virtual CGroupButtonManager* manager() const { return groupManager_; }
    virtual void setManager(CGroupButtonManager* manager) { groupManager_ = manager; }

    bool onPress(const QZMouseEvent& event) override;
    bool onRelease(const QZMouseEvent& event) override;

private:
    int groupNumber_;
    int indexInGroup_;
    CGroupButtonManager* groupManager_ = nullptr;
};

class CButtonPack : public CButtonLabel {
public:
    CButtonPack(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                CObjDrawManager* manager, int first, int second)
        : CButtonLabel(texture, object, kind, animationIndex, manager), first_(first), second_(second) {}
    virtual int secondNumber() const { return second_; }
    virtual int firstNumber() const { return first_; }

private:
    int first_, second_;
};

}  // namespace QZCommonLib
