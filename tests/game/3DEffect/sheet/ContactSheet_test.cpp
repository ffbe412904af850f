// The contact sheet of the effect art: every animation of the effect store
// as the effects put it together (its sheets and its frame table), its
// first, middle and last frame on grey and on dark, at full size and at the
// lowest texture quality. Written as effect_contact_sheet_T<level>.png in the
// test's working folder, for looking at; the test checks that every tile
// shows something.
#include "tests/support/OffscreenFramework.h"
#include "SceneViewer.h"
#include "tests/game/3DEffect/CellQuad.h"
#include "tests/game/3DEffect/EffectPacks.h"

#include "commonlib/textures/Texture.h"
#include "game/3DEffect/PowderMagazine.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One animation: entries of a set laid out as sheets of cells (columns x rows
// for a grid, 0 for square), played by a table (null: one frame per cell).
struct Animation {
    // Names the animation in the failure message; drawAnimation appends " on grey" or " on dark"
    // to tell its two grounds apart.
    std::string label;
    // Borrowed from the effect store, like the frame table below, so an Animation can be used only
    // until the store is released.
    const EffectTextureSet* set;
    // Indexes into the set, in playing order: cell numbers run on from one sheet to the next, so
    // {0, 1} with 16 cells gives cells 0 to 31.
    std::vector<size_t> entries;
    // Cells on one sheet, not on all the entries together.
    int cells;
    // A positive column count alone selects the grid layout; rows is read only then.
    int columns = 0, rows = 0;
    // An empty table is treated like a null one.
    const UvAnimationFrameList* frames = nullptr;
};

// Must be called after loadAll, because the size of each ground set decides how many entries are
// listed, and the result must be drawn before releaseAll, because it points into the store.
std::vector<Animation> animations(const PowderMagazine& m) {
    std::vector<Animation> list = {
        {"saber explosion", &m.saberTextures, {0, 1}, 16, 0, 0, &m.saberExplosionFrames},
        {"saber energy 1", &m.saberTextures, {2}, 16, 0, 0, &m.saberHibanaFrames},
        {"saber plasma 1", &m.saberTextures, {3}, 16, 0, 0, &m.saberPlasmaFrames},
        {"saber slash 1", &m.saberTextures, {4}, 16, 0, 0, &m.saberSlashFrames},
        {"saber energy 0", &m.saberTextures, {5}, 16, 0, 0, &m.saberHibanaFrames},
        {"saber plasma 0", &m.saberTextures, {6}, 16, 0, 0, &m.saberPlasmaFrames},
        {"saber slash 0", &m.saberTextures, {7}, 16, 0, 0, &m.saberSlashFrames},
        {"heat explosion", &m.heatTextures, {0, 1}, 16, 0, 0, &m.heat00Frames},
        {"heat particles", &m.heatTextures, {2}, 16, 0, 0, &m.heat02Frames},
        {"heat sparks", &m.heatTextures, {3}, 16, 0, 0, &m.heat03Frames},
        {"heat streak", &m.heatTextures, {4}, 1, 0, 0, &m.heat04Frames},
        {"mcg flash", &m.mcgTextures, {0, 1}, 16, 0, 0, &m.mcg00Frames},
        {"mcg sparks", &m.mcgTextures, {2}, 16, 0, 0, &m.mcg02Frames},
        {"bmrf beam 1", &m.bmrfTextures, {0}, 16, 0, 0, &m.bmrf00Frames},
        {"bmrf beam 0", &m.bmrfTextures, {1}, 16, 0, 0, &m.bmrf00Frames},
        {"bmrf spark 1", &m.bmrfTextures, {1}, 16, 0, 0, &m.bmrf01Frames},
        {"bmrf spark 0", &m.bmrfTextures, {3}, 16, 0, 0, &m.bmrf01Frames},
        {"tsuba energy 1", &m.tsubazeriTextures, {0}, 4, 4, 1, &m.tsubaEnergyFrames},
        {"tsuba energy 2", &m.tsubazeriTextures, {1}, 4, 4, 1, &m.tsubaEnergyFrames},
        {"tsuba flash A 1", &m.tsubazeriTextures, {2}, 1, 0, 0, &m.tsubaFlashAFrames},
        {"tsuba flash A 2", &m.tsubazeriTextures, {3}, 1, 0, 0, &m.tsubaFlashAFrames},
        {"tsuba flash C", &m.tsubazeriTextures, {4}, 4, 0, 0, &m.tsubaFlashCFrames},
        {"tsuba flash B", &m.tsubazeriTextures, {5, 6}, 4, 0, 0, &m.tsubaFlashBFrames},
        {"tsuba sparks", &m.tsubazeriTextures, {7}, 4, 2, 2, &m.tsubaParticleFrames},
        {"muzzle fire 8", &m.fireTextures, {8}, 16, 0, 0, &m.muzzleFire08Frames},
        {"muzzle fire 9", &m.fireTextures, {9}, 16, 0, 0, &m.muzzleFire09Frames},
        {"bazooka gray smoke", &m.smokeTextures, {5}, 16, 0, 0, &m.bazGraySmokeFrames},
        {"bazooka white smoke", &m.smokeTextures, {5}, 16, 0, 0, &m.bazWhiteSmokeFrames},
        {"unit explosion 0", &m.unitexpTextures, {0, 1}, 16, 0, 0, &m.unitexp00Frames},
        {"unit explosion 1", &m.unitexpTextures, {0, 1}, 16, 0, 0, &m.unitexp01Frames},
        {"cannon muzzle", &m.cannonTextures, {0}, 16, 0, 0, &m.cannon00Frames},
        {"cannon explosion", &m.cannonTextures, {1, 2}, 16, 0, 0, &m.cannon01Frames},
        {"2D explosion", &m.minibomTextures, {0}, 64, 0, 0, &m.battleMode2dExpFrames},
        {"fire flash sheet", &m.fireTextures, {5}, 16},
        {"2D bullet markers", &m.battle2dBulletTextures, {0}, 1},
        {"smoke ribbons", &m.smokeTextures, {2}, 1},
    };
    // The singles of the sets, each as one frame.
    auto singles = [&](const char* label, const EffectTextureSet& set, std::vector<size_t> entries) {
        // With one cell and no table each of these has a single frame, so its first, middle and
        // last tiles are the same picture.
        for (size_t entry : entries)
            list.push_back({std::string(label) + " " + std::to_string(entry), &set, {entry}, 1});
    };
    // Entries 5, 8 and 9 are left out because the list above already shows them as sheets.
    singles("fire", m.fireTextures, {0, 1, 2, 3, 4, 6, 7});
    singles("beam", m.beamTextures, {0, 1, 2});
    // Entries 2 and 5 are in the list above.
    singles("smoke", m.smokeTextures, {0, 1, 3, 4});
    singles("move", m.moveTextures, {0, 1, 2, 3});
    singles("attack", m.attackTextures, {0, 1, 2, 3, 4, 5, 6, 7});
    singles("avoid", m.avoidTextures, {0, 1, 2});
    singles("hit", m.hitTextures, {0, 1});
    singles("defense", m.defenseTextures, {0});
    const char* terrains[] = {"cityarea", "soil", "snowyfield", "desert"};
    // One row for each terrain, one column for each entry: the number is the ground animation that
    // plays the entry, -1 is none. For desert, entry 1 takes animation 3, entry 2 takes animation
    // 4 and entry 3 has no table. Column 0 is not read, since entry 0 is added on its own.
    const int variants[4][4] = {{0, 1, 2, 3}, {0, 1, 2, -1}, {0, 1, 2, 3}, {0, 3, 4, -1}};
    for (int kind = 0; kind < 4; ++kind) {
        const EffectTextureSet& set = m.groundSet(kind);
        // Entry 0 is played by animation 0 in all four sets, but only cityarea lays it out as 16
        // cells.
        list.push_back({std::string(terrains[kind]) + " flash/0", &set, {0}, kind == 0 ? 16 : 1, 0, 0,
                        &m.getGroundAnimation(kind, 0)});
        for (size_t entry = 1; entry < set.size(); ++entry) {
            // The table has four columns, so the test on the entry keeps the index in range when a
            // set is larger; the entries beyond are shown as stills.
            const int variant = entry < 4 ? variants[kind][entry] : -1;
            list.push_back({std::string(terrains[kind]) + " " + std::to_string(entry), &set, {entry}, 1, 0, 0,
                            variant >= 0 ? &m.getGroundAnimation(kind, variant) : nullptr});
        }
    }
    list.push_back({"repair lines", &m.itemSet(0), {0, 1}, 16, 0, 0, &m.getItemAnimation(0, 0)});
    list.push_back({"kizuna lines", &m.itemSet(1), {0}, 64, 0, 0, &m.getItemAnimation(1, 0)});
    // The ring and the lines come from the same item set but use different entries, cell counts
    // and animations, so they are listed apart.
    list.push_back({"boost ring", &m.itemSet(2), {0}, 1, 0, 0, &m.getItemAnimation(2, 1)});
    list.push_back({"boost lines", &m.itemSet(2), {1, 2}, 16, 0, 0, &m.getItemAnimation(2, 0)});
    list.push_back({"shingo", &m.itemSet(3), {0}, 16, 0, 0, &m.getItemAnimation(3, 0)});
    list.push_back({"restore", &m.itemSet(5), {0, 1}, 16, 0, 0, &m.getItemAnimation(5, 0)});
    list.push_back({"otori", &m.itemSet(6), {0}, 1, 0, 0, &m.getItemAnimation(6, 0)});
    list.push_back({"flash", &m.itemSet(7), {0, 1}, 1, 0, 0, &m.getItemAnimation(7, 0)});
    list.push_back({"hawkeye", &m.itemSet(8), {0}, 64, 0, 0, &m.getItemAnimation(8, 0)});
    list.push_back({"snipe", &m.itemSet(9), {0}, 1, 0, 0, &m.getItemAnimation(9, 0)});
    // No table here: the two sheets of 8 x 2 cells become 32 frames, of which 0, 16 and 31 are
    // shown.
    list.push_back({"share", &m.itemSet(10), {0, 1}, 16, 8, 2});
    singles("kizuna", m.itemSet(1), {1, 2});
    singles("fukutu", m.itemSet(4), {0, 1, 2});
    return list;
}

// A group is one animation: three tiles on each ground. Its width is 6 * 42 + 8 = 260; 4 of the
// extra 8 pixels part the grounds and the rest widens the space before the next group.
constexpr int kTile = 40, kGap = 2, kGroup = 6 * (kTile + kGap) + 8;
// 1024 / 260 gives 3 groups in a row.
constexpr int kGroupsAcross = 1024 / kGroup;

class ContactSheet : public OffscreenFramework {
protected:
    // Draws the animations, kGroupsAcross a row, page by page of the back
    // buffer; the pages stacked. Counts the tiles that stayed plain.
    std::vector<D3DCOLOR> draw(const std::vector<Animation>& list, int* height, std::vector<std::string>* blank) {
        // 768 / 42 gives 18 rows, so a page holds 18 * 3 = 54 animations. The list is longer than
        // that and needs more than one page.
        const int rowsPerPage = 768 / (kTile + kGap);
        const int perPage = rowsPerPage * kGroupsAcross;
        std::vector<D3DCOLOR> sheet;
        for (size_t first = 0; first < list.size(); first += static_cast<size_t>(perPage)) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF303840, 1.f, 0);
            device->BeginScene();
            // Tiles are noted while drawing and judged later, because their pixels are read back
            // only once the scene has ended.
            std::vector<std::pair<D3DRECT, std::string>> tiles;
            for (size_t i = first; i < list.size() && i < first + static_cast<size_t>(perPage); ++i) {
                const int slot = static_cast<int>(i - first);
                const int x0 = (slot % kGroupsAcross) * kGroup, y0 = (slot / kGroupsAcross) * (kTile + kGap);
                drawAnimation(list[i], x0, y0, &tiles);
            }
            device->EndScene();
            // Every page uses the same back buffer, so it has to be checked and copied before the
            // next round clears it.
            const std::vector<D3DCOLOR> page = sceneviewer::readBackBuffer(device);
            for (const auto& [rect, label] : tiles)
                if (plain(page, rect)) blank->push_back(label);
            // Keeps 18 * 42 = 756 lines and drops the 12 unused ones below, so that the rows
            // continue evenly from page to page. The last page is added at the same height even if
            // it is partly empty.
            sheet.insert(sheet.end(), page.begin(), page.begin() + static_cast<long>(rowsPerPage * (kTile + kGap)) * 1024);
        }
        *height = static_cast<int>(sheet.size() / 1024);
        return sheet;
    }

    // Builds the animation afresh from its sheets and table, then draws three of its frames on
    // each ground. The label is noted for the first frame only.
    void drawAnimation(const Animation& a, int x0, int y0, std::vector<std::pair<D3DRECT, std::string>>* tiles) {
        UvAnimation animation;
        for (size_t entry : a.entries) {
            if (a.columns > 0)
                animation.addGridSheet(a.set->texture(entry), a.cells, a.columns, a.rows, false);
            else
                animation.addSheet(a.set->texture(entry), a.cells, false);
        }
        // A copy, so filling in the missing frames below never changes the store's own table.
        UvAnimationFrameList frames;
        if (a.frames != nullptr) frames = *a.frames;
        if (frames.empty())
            for (int cell = 0; cell < a.cells * static_cast<int>(a.entries.size()); ++cell)
                frames.push_back({cell, 0.05f, -1.f, -1});
        animation.setFrames(frames);
        // At least 1, because an empty table has just been filled with one frame for each cell;
        // count - 1 is therefore a valid index.
        const int count = static_cast<int>(frames.size());
        // Short animations repeat a frame: one frame gives 0, 0, 0 and two give 0, 1, 1.
        const int shown[3] = {0, count / 2, count - 1};
        const D3DCOLOR grounds[2] = {0xFF808080, 0xFF101418};
        for (int g = 0; g < 2; ++g) {
            for (int k = 0; k < 3; ++k) {
                // The dark half starts 4 pixels further right. Its last tile begins at 5 * 42 + 4
                // = 214 and ends at 254, inside the group's 260.
                const int x = x0 + (g * 3 + k) * (kTile + kGap) + (g ? 4 : 0);
                const D3DRECT rect{x, y0, x + kTile, y0 + kTile};
                // Clears this tile alone, in the middle of the scene, leaving the tiles already
                // drawn untouched.
                device->Clear(1, &rect, D3DCLEAR_TARGET, grounds[g], 1.f, 0);
                CellRect cell{0, 0, 1, 1};
                float alpha = 1;
                if (a.columns > 0)
                    animation.gridCellUv(shown[k], &cell.u, &cell.v, &cell.width, &cell.height, &alpha);
                else
                    animation.squareCellUv(shown[k], &cell.u, &cell.v, &cell.width, &alpha);
                // A square cell is reported by its width alone; without this line the height would
                // stay 1 and the tile would show a full column of the sheet.
                if (a.columns == 0) cell.height = cell.width;
                // A negative alpha means that the frame sets none, as in the frames filled in
                // above, and is drawn as 1.
                quad_.draw(device, animation.textureOf(shown[k]), cell, static_cast<float>(x),
                           static_cast<float>(y0), kTile, alpha >= 0 ? alpha : 1.f,
                           animation.blendFlagOf(shown[k]) == 1);
                // The last frame of a fading animation may be faint: look at the first.
                if (k == 0) tiles->push_back({rect, a.label + (g ? " on dark" : " on grey")});
            }
        }
    }

    // Compares each pixel with the tile's own top left one, so the ground colour need not be
    // passed in. A tile covered evenly by one colour therefore counts as plain too.
    static bool plain(const std::vector<D3DCOLOR>& page, const D3DRECT& rect) {
        const D3DCOLOR ground = page[static_cast<size_t>(rect.y1) * 1024 + rect.x1];
        for (LONG y = rect.y1; y < rect.y2; ++y)
            for (LONG x = rect.x1; x < rect.x2; ++x)
                if (page[static_cast<size_t>(y) * 1024 + x] != ground) return false;
        return true;
    }

    // One quad serves every tile of every page.
    CellQuad quad_;
};

}  // namespace

TEST_F(ContactSheet, EveryAnimationShowsAtFullAndAtLowestQuality) {
    const std::filesystem::path out = std::filesystem::current_path();  // the packs' folder goes with them
    MountedPacks packs(MountedPacks::generatedArt());
    // Each level is a full round of its own: set the level, load the store, draw, release.
    // Releasing at the end lets the next level load its textures anew.
    for (int level : {2, 0}) {
        SCOPED_TRACE("texture quality " + std::to_string(level));
        QZCommonLib::setTextureSizeLevel(level);
        PowderMagazine* magazine = PowderMagazine::getInstance();
        // Only expected, not asserted, so the sheet is still drawn and written when something
        // failed to load.
        EXPECT_TRUE(magazine->loadAll());
        int height = 0;
        std::vector<std::string> blank;
        const std::vector<D3DCOLOR> pixels = draw(animations(*magazine), &height, &blank);
        // Only after draw, whose animations point into the store; the pixels are already a copy of
        // their own.
        magazine->releaseAll();
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(blank.empty()) << blank.size() << " tiles show nothing, the first " << blank.front();
        const std::filesystem::path file = out / ("effect_contact_sheet_T" + std::to_string(level) + ".png");
        EXPECT_TRUE(sceneviewer::writePng(file, pixels, 1024, height));
        std::printf("contact sheet: %s\n", file.c_str());
    }
    // The loop ends at level 0 and the setting outlives this test, so it is put back to 2 for
    // whatever runs next in the process.
    QZCommonLib::setTextureSizeLevel(2);
}
