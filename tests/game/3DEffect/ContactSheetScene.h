// The effect scene as a contact sheet: each moment (a spawn played for some
// logic seconds in fixed steps of 0.01 s, seen from its camera) is a whole
// frame scaled to a quarter into the next tile, four a row; the sheet is
// written as a PNG for looking at. Tests check that every tile shows
// something.
#pragma once

#include "EffectScene.h"
#include "SceneViewer.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ContactSheetScene : public EffectScene {
protected:
    static constexpr int kColumns = 4, kScale = 4;
    static constexpr int kTileWidth = 1024 / kScale, kTileHeight = 768 / kScale;

    struct Moment {
        std::string label;
        std::function<void(QZCommonLib::AutonomousObjectList&)> spawn;
        float seconds;
        D3DXVECTOR3 eye, target, up;
    };

    // The frame at the moment, scaled into the next tile; false when it is plain.
    bool shoot(const Moment& m) {
        lookAt(m.eye, m.target, m.up);
        auto list = std::make_unique<QZCommonLib::AutonomousObjectList>(256);
        seedEffectRandom(7);
        m.spawn(*list);
        for (float t = 0; t < m.seconds; t += 0.01f) list->update(0.01f);
        device->BeginScene();
        drawListFrame(*list);
        device->EndScene();
        const std::vector<D3DCOLOR> frame = pixels();
        list.reset();
        const int tile = tiles_++;
        const int x0 = (tile % kColumns) * kTileWidth, y0 = (tile / kColumns) * kTileHeight;
        sheet_.resize(static_cast<size_t>(y0 + kTileHeight) * 1024, 0xFF000000);
        bool shows = false;
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x) {
                const D3DCOLOR c = at(frame, x * kScale, y * kScale);
                sheet_[static_cast<size_t>(y0 + y) * 1024 + x0 + x] = c;
                shows = shows || (c & 0xFFFFFF) != 0;
            }
        return shows;
    }
    // The sheet so far as folder / name.
    void writeSheet(const std::filesystem::path& folder, const std::string& name) {
        const std::filesystem::path file = folder / name;
        EXPECT_TRUE(sceneviewer::writePng(file, sheet_, 1024, static_cast<int>(sheet_.size() / 1024)));
        std::printf("contact sheet: %s\n", file.c_str());
    }

private:
    std::vector<D3DCOLOR> sheet_;
    int tiles_ = 0;
};
