// The art of the bullet-hit pieces in the effect store, as a test sets it up:
// the machine-gun and beam-rifle sets with as many entries as asked (with a
// given texture each, or none) and their four frame tables; and an object
// list that records what is added to it. The store is left empty again
// afterwards.
#pragma once

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Material.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/PowderMagazine.h"

#include <functional>
#include <utility>
#include <memory>
#include <vector>

class HitArt {
public:
    // Each entry's texture (null for none) comes from picture(set name, index).
    using Picture = std::function<std::unique_ptr<QZCommonLib::Texture>(const char* set, size_t index)>;

    HitArt(size_t mcgEntries, size_t bmrfEntries, const Picture& picture = nullptr) {
        fill(store().mcgTextures, mcgEntries, picture);
        fill(store().bmrfTextures, bmrfEntries, picture);
        // Lengths 0.5 s (sparks), 1 s (machine-gun flash), 0.75 s (beam flash).
        store().mcg02Frames = {{0, 0.5f, -1, -1}};
        store().mcg00Frames = {{0, 0.5f, 1, 0}, {17, 0.5f, 0.5f, 0}};
        store().bmrf00Frames = {{0, 0.75f, -1, -1}};
        store().bmrf01Frames = {{1, 0.5f, -1, -1}};
    }
    ~HitArt() { store().releaseAll(); }
    HitArt(const HitArt&) = delete;
    HitArt& operator=(const HitArt&) = delete;

    static PowderMagazine& store() { return *PowderMagazine::getInstance(); }

    // Empties set and gives it entries materials.
    static void fill(EffectTextureSet& set, size_t entries, const Picture& picture) {
        set.clear();
        for (size_t i = 0; i < entries; ++i) {
            auto material = std::make_unique<QZCommonLib::Material>();
            if (picture) material->setTexture(picture(set.name().c_str(), i));
            set.append(std::move(material));
        }
    }
};

// Owns, updates and deletes as the battle's list does, and remembers every
// object added, in order.
class RecordingList : public QZCommonLib::AutonomousObjectList {
public:
    RecordingList() : AutonomousObjectList(64) {}
    void add(QZCommonLib::AutonomousObject* object) override {
        added.push_back(object);
        AutonomousObjectList::add(object);
    }
    // The objects added since the last call.
    std::vector<QZCommonLib::AutonomousObject*> takeAdded() { return std::exchange(added, {}); }

    std::vector<QZCommonLib::AutonomousObject*> added;
};

template <class T>
T* as(QZCommonLib::AutonomousObject* object) {
    return dynamic_cast<T*>(object);
}
