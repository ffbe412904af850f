/*
 * Draws the scene without the effect, then plays the effect with a sink that compares each frame
 * to that plain picture pixel by pixel, and turns what it finds into fault texts. The comparison
 * needs a picture that stands still otherwise, so the settings should hold a fixed view and an
 * environmentSeconds of 0. Box and slab block count are taken between the plain frames and the
 * play, since screenBox projects with the pose drawn last and the count is the baseline for the
 * check after the end.
 */
#include "SmokeCheck.h"

#include "commonlib/framework/AutonomousObject.h"

#include <messagebox.h>

#include <algorithm>
#include <exception>
#include <string>

namespace effectviewer {

namespace {

constexpr int kWidth = sceneviewer::SceneViewer::kWidth, kHeight = sceneviewer::SceneViewer::kHeight;
constexpr int kBoxMargin = 4;

std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The colours seen: the back buffer's alpha is never shown (it follows the
// blend state the scene's draws inherit from the pass before).
bool sameColour(D3DCOLOR a, D3DCOLOR b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

}  // namespace

ScreenBox screenBox(const EffectStage& stage, const D3DXVECTOR3& centre, float extent) {
    // Starts inside out, so that the first corner sets all four sides. The three bits of corner
    // choose the sign on x, y and z: corner 5 is +x, -y, +z.
    ScreenBox box{kWidth, kHeight, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const D3DXVECTOR3 point = centre + D3DXVECTOR3(corner & 1 ? extent : -extent, corner & 2 ? extent : -extent,
                                                       corner & 4 ? extent : -extent);
        int x = 0, y = 0;
        // With the whole screen as its box, no pixel can count as outside.
        if (!stage.project(point, &x, &y)) return {0, 0, kWidth, kHeight};
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    // Corners from x = 100 to 180 give left 100 and right 181, then 96 and 185 with the margin.
    return {std::max(box.left - kBoxMargin, 0), std::max(box.top - kBoxMargin, 0),
            std::min(box.right + kBoxMargin, kWidth), std::min(box.bottom + kBoxMargin, kHeight)};
}

SmokeResult smokeCheck(EffectStage& stage, const Spawner& spawner, const Place& place,
                       const PlaySettings& settings) {
    SmokeResult result{spawner.name, place.name, {}, {}};
    auto fault = [&](const std::string& text) { result.faults.push_back(spawner.name + " at " + place.name + ": " + text); };
    platform::installMessageBoxRecorder();
    stage.standUnits(place);
    // The plain scene from where the effect is watched (a first frame makes
    // what the renderer builds once).
    std::vector<D3DCOLOR> plain;
    playFrame(stage, spawner, place, settings, playCamera(place, settings, 0.f), nullptr);
    playFrame(stage, spawner, place, settings, playCamera(place, settings, 0.f), &plain);
    const ScreenBox box = screenBox(stage, place.point, spawner.extent);
    const std::size_t blocksBefore = QZCommonLib::AutonomousObject::slabBlocksOut();

    int outside = 0, changedFrames = 0;
    std::string firstOutside;
    std::vector<D3DCOLOR> last;
    try {
        result.play = play(stage, spawner, place, settings, [&](const std::vector<D3DCOLOR>& pixels, float) {
            bool changed = false;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
                    if (sameColour(pixels[i], plain[i])) continue;
                    changed = true;
                    if (box.contains(x, y)) continue;
                    // Counts over all frames: a pixel that differs in five frames adds five. Only
                    // the first position is kept.
                    if (outside++ == 0) firstOutside = at(x, y);
                }
            changedFrames += changed;
            // After the play this holds the final frame, which the residue check compares with the
            // plain one.
            last = pixels;
        });
    } catch (const std::exception& e) {
        fault(std::string("threw: ") + e.what());
    } catch (...) {
        fault("threw something other than an exception");
    }
    // When play throws, result.play keeps its defaults, so this adds a second fault with 0 s.
    if (!result.play.ended)
        fault("still running after " + std::to_string(result.play.logicSeconds) + " s (lifetime " +
              std::to_string(spawner.lifetime()) + " s)");
    if (outside > 0)
        fault(std::to_string(outside) + " pixels changed outside its box " + at(box.left, box.top) + "-" +
              at(box.right, box.bottom) + ", the first at " + firstOutside);
    if (changedFrames == 0) fault("drew nothing");
    if (result.play.ended) {
        int residue = 0;
        for (std::size_t i = 0; i < plain.size() && i < last.size(); ++i) residue += !sameColour(last[i], plain[i]);
        // The loop stops at the shorter picture, so a difference in size has to be tested apart.
        if (residue > 0 || last.size() != plain.size())
            fault("the scene differs from the plain one after the end in " + std::to_string(residue) + " pixels");
        // The counts are unsigned; the casts below let a drop from 5 to 3 read as -2.
        const std::size_t blocksAfter = QZCommonLib::AutonomousObject::slabBlocksOut();
        if (blocksAfter != blocksBefore)
            fault(std::to_string(static_cast<long long>(blocksAfter) - static_cast<long long>(blocksBefore)) +
                  " slab blocks still out");
    }
    for (const platform::RecordedMessageBox& box : platform::recordedMessageBoxes())
        fault("showed a message box \"" + box.caption + "\": " + box.text);
    return result;
}

}  // namespace effectviewer
