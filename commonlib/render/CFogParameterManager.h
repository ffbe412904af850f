// The height fog of "Resource\ShaderEnvParams\foginfo.txt", which the
// light-space shadow effect applies: the heights where it starts and ends and
// its colour.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"

#include <cstdint>
#include <string>

namespace QZCommonLib {

class CFogParameterManager : public ISingleton<CFogParameterManager>, public IAutoTermination {
public:
    static CFogParameterManager* getInstance() { return lazyInstance(); }

    // Resets start 0, end -10 and colour 0x000A392A, then takes each line by
    // the first key found anywhere in it (fogstart_height, fogend_height,
    // fogcolor), reading the numbers from the start of the line: a height
    // that does not convert is 0, a colour component that does not convert
    // counts as 0, one of 1 or more as 255, else c x 255 rounded.
    void load(const std::string& path);

    float getFogStartHeight() const { return fogStart_; }
    float getFogEndHeight() const { return fogEnd_; }
    // 0x00RRGGBB.
    uint32_t getFogColor() const { return fogColor_; }

private:
    friend class ISingleton<CFogParameterManager>;
    CFogParameterManager() = default;
    ~CFogParameterManager() override = default;

    float fogStart_ = 0.f;
    float fogEnd_ = -10.f;
    uint32_t fogColor_ = 0x000A392A;
};

}  // namespace QZCommonLib
