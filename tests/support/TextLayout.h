// Layouts written from their text description (tools/resgen/LayoutWriter.h)
// into a pack with their atlases and read back, for tests of layout parts
// and window scenes.
#pragma once

#include "tests/support/TempDir.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CMapFileReader.h"
#include "commonlib/resources/PackFileSystem.h"
#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/LayoutWriter.h"
#include "tools/resgen/ResourceOutput.h"

#include <memory>
#include <string>

// "Resource\MenuData\name" from the description and its atlas beside it,
// into pack 0 of the output.
inline void addTextLayout(resgen::ResourceOutput& output, const std::string& name, const std::string& text) {
    const resgen::Layout layout = resgen::parseLayout(text);
    const std::string folder = name.substr(0, name.find_last_of('\\') + 1);
    output.packed(0, "Resource\\MenuData\\" + name, resgen::mapFile(layout));
    output.packed(0, "Resource\\MenuData\\" + folder + layout.atlasName, resgen::atlasFile(layout));
}

// Only that layout, packed into dir and mounted in place of what was mounted.
inline void packTextLayout(const TempDir& dir, const char* name, const char* text) {
    resgen::ResourceOutput output;
    addTextLayout(output, name, text);
    output.write(dir.path());
    QZCommonLib::PackFileSystem::instance().unmountAll();
    QZCommonLib::PackFileSystem::instance().mount("Resource");
}

// The layout read from the mounted packs (its atlas on the device, when one is given), or null.
inline std::unique_ptr<QZCommonLib::CMapBuffer> readTextLayout(const char* name, IDirect3DDevice9* device) {
    auto buffer = std::make_unique<QZCommonLib::CMapBuffer>(false);
    if (!QZCommonLib::CMapFileReader(QZCommonLib::defaultMapDirectory).ReadMapFile(name, *buffer, device))
        return nullptr;
    return buffer;
}
