// Reads ".map" layout files from the pack archives into a CMapBuffer.
#pragma once

#include <d3d9.h>

#include <string>

namespace QZCommonLib {

class CMapBuffer;

// The folder of the program's layouts.
extern const std::string defaultMapDirectory;  // "Resource\MenuData\"

class CMapFileReader {
public:
    // Every file name is read from baseDirectory + name.
    explicit CMapFileReader(const std::string& baseDirectory);
    virtual ~CMapFileReader() = default;

    // Reads the packed file base + name into buffer (which should be fresh)
    // and loads its atlas from the .map file's folder. False, after a box
    // captioned "ReadMapFile", when the file is not packed, is not a map file,
    // or is damaged (cut short, a string longer than 2047 bytes, a count
    // beyond the data, a frame number outside the animation); a damaged file
    // leaves the buffer without animations. A missing atlas does not fail.
    virtual bool ReadMapFile(const std::string& name, CMapBuffer& buffer, IDirect3DDevice9* device);

private:
    std::string baseDirectory_;
};

}  // namespace QZCommonLib
