// The pictures of the thruster flames, shared by every flame and fire
// sprite: the fire sprite "fire01.bmp" and the two flame glows
// "vernier01.bmp" and "vernier02.bmp" under "Resource/effect/vernier/", keyed
// on opaque black. Each is loaded at its first use on the main thread; one
// that does not load is reported once and answers null until the art is
// released. The effect store's releaseAll releases them while the device
// lives; the exit sweep frees whatever is left.
#pragma once

namespace QZCommonLib {
class Texture;
}

namespace VernierArt {

const QZCommonLib::Texture* fireSprite();
// index 0 or 1; the flames draw with the first.
const QZCommonLib::Texture* flameGlow(int index);
void release();

}  // namespace VernierArt
