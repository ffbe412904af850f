// A self-updating object: something that lives for a while in a battle and
// then goes away by itself (bullets, sparks, explosions, status visuals, item
// effects, markers), and the battle unit's drawing face. An
// AutonomousObjectList owns, updates, draws and deletes them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QZCommonLib {

class AutonomousObjectList;
class Texture;

class AutonomousObject {
public:
    // Told once, from the destructor, that the object it is attached to is gone.
    class IAttachedObject {
    public:
        virtual void onDetached() = 0;

    protected:
        ~IAttachedObject() = default;
    };

    // Draw-flag bit: the object takes part in the optional pass.
    static constexpr std::uint32_t kDrawOptional = 2;

    AutonomousObject() = default;
    // Tells the attached object, when there is one.
    virtual ~AutonomousObject();
    AutonomousObject(const AutonomousObject&) = delete;
    AutonomousObject& operator=(const AutonomousObject&) = delete;

    // -------------------------------------------------------------- life

    // True: the list deletes the object once it finishes or is cleared. An
    // object answering false (a commanded unit) is dropped but never deleted.
    virtual bool isListOwned() const { return true; }
    virtual bool isFinished() const { return false; }

    // -------------------------------------------------------------- passes

    // The main solid pass (main thread). Draw passes read only the state that
    // onSnapshot copied: update may be changing the rest at the same time.
    virtual void draw() = 0;
    // The optional pass, run only while some drawn object has kDrawOptional.
    virtual void drawOptional() {}
    // Advances the object by dt seconds on the thread that updates the list;
    // new objects go to list.add and are updated in the same tick.
    virtual void update(AutonomousObjectList& list, float dt) = 0;
    // At flush, under the list's update lock: copy what the draw passes read
    // from what update writes.
    virtual void onSnapshot() {}
    virtual void drawTranslucent() {}
    // Never called by the list; derived classes give it their own meaning.
    virtual void extra() {}
    virtual void drawLate() {}
    virtual void* owner() const { return ownerWord; }

    // -------------------------------------------------------------- storage

    // Every derived object lives in the slab allocator. A failed allocation
    // gives null (the new-expression then yields null; adding null to a list
    // does nothing). Payloads are 16-byte aligned.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* payload) noexcept;
    // The slab blocks of self-updating objects (and anything else allocated
    // there) not yet given back.
    static std::size_t slabBlocksOut();

protected:
    IAttachedObject* attachedObject = nullptr;
    std::uint32_t drawFlags = 1;
    void* ownerWord = nullptr;
    // The marker on the 2D battle map (bullets only): its texture, not owned,
    // and its rectangle (left u, right u, top v, bottom v), set by the bullet.
    const Texture* mapMarkerTexture = nullptr;
    float mapMarkerU[4] = {};

private:
    friend class AutonomousObjectList;
};

}  // namespace QZCommonLib
