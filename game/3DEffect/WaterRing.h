// The ripple rings a unit leaves while it wades: each CommandUnit owns one
// manager. The unit's update (logic thread) ages the rings and, while the
// unit stands inside the depth band, adds one every 0.05 s at the unit's
// feet on the water plane y = 0; its translucent pass (main thread) draws
// them, each a square growing from side 15 to 45 and fading out over 2 s.
// The manager's lock serialises the two.
//
// All managers share one ring picture ("Resource\effect\waterRing.dds") and
// one quad, made on the main thread at the first draw of the run (updates
// never touch the device) and freed by releaseSharedArt, which the effect
// store's release calls, before the device goes. A picture that is missing
// or does not decode draws no rings and is reported once.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <d3dx9math.h>

#include <list>
#include <vector>

struct WaterRing {
    float age = 0;  // seconds
    D3DXVECTOR3 position{0, 0, 0};  // on the water plane: y is 0
};

class WaterRingManager {
public:
    // Empties the rings; the band runs between the smaller and the larger
    // depth below the surface; the timer is 0.
    void init(float first, float second);
    // Ages every ring by dt and drops those past 2 s; then, with spawn and
    // while -bandBottom < p.y < -bandTop, counts the timer down by dt and,
    // once it is below 0, adds a ring near p and resets the timer to 0.05.
    void update(float dt, const D3DXVECTOR3& p, bool spawn);
    // Every ring, oldest first, on the main thread.
    void draw();
    // Deletes every ring.
    void release();

    // Frees the shared picture and quad (main thread, while the device
    // lives); harmless when they were never made. The next draw makes them
    // again.
    static void releaseSharedArt();
    // True while the shared picture and quad exist.
    static bool sharedArtReady();

    // (0.0625 - age x 0.03125) x 255 truncated: 15 at birth, 0 at 2 s.
    static int ringAlpha(float age);
    // (age + 1) x 1.5: the quad of side 10 grows from 15 to 45.
    static float ringScale(float age) { return (age + 1) * 1.5f; }

    // A copy of the rings, oldest first.
    std::vector<WaterRing> rings() const;
    float timer() const;

private:
    QZCommonLib::CriticalSection lock_;
    std::list<WaterRing> rings_;
    float bandTop_ = 0;
    float bandBottom_ = 0;
    float spawnTimer_ = 0;
};
