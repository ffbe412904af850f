/*
 * Loads the height fog's start, end and colour from a text file, going back to fixed defaults
 * first so that nothing of an earlier load remains.
 */
#include "commonlib/render/CFogParameterManager.h"

#include "commonlib/maths/ColourByte.h"
#include "commonlib/resources/ShaderEnvLines.h"

#include <cstdio>
#include <cstring>

namespace QZCommonLib {

void CFogParameterManager::load(const std::string& path) {
    fogStart_ = 0.f;
    fogEnd_ = -10.f;
    fogColor_ = 0x000A392A;
    for (const std::string& text : readShaderEnvLines(path)) {
        const char* line = text.c_str();
        if (std::strstr(line, "fogstart_height=") != nullptr) {
            // Cleared first because sscanf leaves its target alone when nothing converts; the
            // previous height would stay otherwise.
            fogStart_ = 0.f;
            std::sscanf(line, "fogstart_height=%f", &fogStart_);
        } else if (std::strstr(line, "fogend_height=") != nullptr) {
            fogEnd_ = 0.f;
            std::sscanf(line, "fogend_height=%f", &fogEnd_);
        } else if (std::strstr(line, "fogcolor=") != nullptr) {
            float rgb[3] = {0.f, 0.f, 0.f};
            std::sscanf(line, "fogcolor=%f,%f,%f", &rgb[0], &rgb[1], &rgb[2]);
            // "fogcolor=1,0" gives no blue, which stays 0, so the result is 0x00FF0000.
            fogColor_ = colourByte(rgb[0]) << 16 | colourByte(rgb[1]) << 8 | colourByte(rgb[2]);
        }
    }
}

}  // namespace QZCommonLib
