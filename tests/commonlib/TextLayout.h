// A layout written from its text description (tools/resgen/LayoutWriter.h)
// into a pack with its atlas and read back, for tests of the layout parts.
#pragma once

#include "TempDir.h"

#include "commonlib/CMapBuffer.h"
#include "commonlib/CMapFileReader.h"
#include "commonlib/PackFileSystem.h"
#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/LayoutWriter.h"
#include "tools/resgen/ResourceOutput.h"

#include <memory>

// Packs "Resource\MenuData\name" and its atlas into dir and mounts the pack.
inline void packTextLayout(const TempDir& dir, const char* name, const char* text) {
    QZCommonLib::PackFileSystem::instance().unmountAll();
    const resgen::Layout layout = resgen::parseLayout(text);
    resgen::ResourceOutput output;
    output.packed(0, std::string("Resource\\MenuData\\") + name, resgen::mapFile(layout));
    output.packed(0, "Resource\\MenuData\\" + layout.atlasName, resgen::bmpImage(layout.atlas, true));
    output.write(dir.path());
    QZCommonLib::PackFileSystem::instance().mount("Resource");
}

// The layout read from the mounted pack (its atlas on the device, when one is given), or null.
inline std::unique_ptr<QZCommonLib::CMapBuffer> readTextLayout(const char* name, IDirect3DDevice9* device) {
    auto buffer = std::make_unique<QZCommonLib::CMapBuffer>(false);
    if (!QZCommonLib::CMapFileReader(QZCommonLib::defaultMapDirectory).ReadMapFile(name, *buffer, device))
        return nullptr;
    return buffer;
}
