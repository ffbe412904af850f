/*
 * Loads three bitmaps on demand and hands out borrowed pointers to them. Both getters go through
 * picture(), which makes the shared Art object when there is none, and Art::get() fills a slot the
 * first time it is asked for. release() deletes that object, so pointers handed out earlier must
 * not be used afterwards, and the next request starts again with empty slots.
 */
#include "game/3DEffect/VernierArt.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/textures/Texture.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr const char* kNames[3] = {"Resource/effect/vernier/fire01.bmp", "Resource/effect/vernier/vernier01.bmp",
                                   "Resource/effect/vernier/vernier02.bmp"};

// The three pictures, each tried once until released.
class Art : public QZCommonLib::IAutoTermination {
public:
    ~Art() override;

    const QZCommonLib::Texture* get(int index) {
        if (!tried_[index]) {
            // Set before the load, so a failure also counts as tried: later calls return null
            // without reading the file or printing again.
            tried_[index] = true;
            const char* reason = "it did not decode";
            try {
                pictures_[index] = std::make_unique<QZCommonLib::Texture>(kNames[index], true, 0u);
            } catch (const char* text) {
                reason = text;
            } catch (const std::exception& e) {
                reason = e.what();
            }
            if (!pictures_[index] || pictures_[index]->texture() == nullptr) {
                pictures_[index].reset();
                std::fprintf(stderr, "Thruster flames: \"%s\" could not be loaded (%s); it is not drawn\n",
                             kNames[index], reason);
            }
        }
        return pictures_[index].get();
    }

private:
    std::unique_ptr<QZCommonLib::Texture> pictures_[3];
    bool tried_[3] = {};
};

Art* art = nullptr;

Art::~Art() {
    // Clearing the global here makes picture() build a new object after a deletion instead of
    // using the freed one.
    if (art == this) art = nullptr;
}

const QZCommonLib::Texture* picture(int index) {
    if (art == nullptr) art = new Art;
    return art->get(index);
}

}  // namespace

namespace VernierArt {

const QZCommonLib::Texture* fireSprite() { return picture(0); }

// Index 1 gives slot 2 and any other value slot 1, so no index runs past the array.
const QZCommonLib::Texture* flameGlow(int index) { return picture(index == 1 ? 2 : 1); }

void release() { delete art; }

}  // namespace VernierArt
