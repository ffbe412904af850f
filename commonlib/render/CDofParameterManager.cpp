/*
 * Reads the blur setting F from a text file, keeping the default unless a usable line replaces it.
 */
#include "commonlib/render/CDofParameterManager.h"

#include "commonlib/resources/ShaderEnvLines.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace QZCommonLib {

void CDofParameterManager::load(const std::string& path) {
    f_ = kDefaultF;
    for (const std::string& line : readShaderEnvLines(path)) {
        if (std::strstr(line.c_str(), "F=") == nullptr) continue;
        float f = 0.f;
        // Matching begins at the line's start, so "xF=2" passes the test above but converts
        // nothing.
        if (std::sscanf(line.c_str(), "F=%f", &f) == 1 && std::isfinite(f) && f > 0.f) f_ = f;
    }
}

}  // namespace QZCommonLib
