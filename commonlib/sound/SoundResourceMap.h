// Sound names ("se007", a unit's fire sound...) to indexes of the
// application's sound bank, loading "Resource/sound/<name>.wav" on first use.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"

#include <map>
#include <string>

namespace QZCommonLib {

class SoundResourceMap : public IAutoTermination, public ISingleton<SoundResourceMap> {
public:
    static SoundResourceMap* getInstance() { return lazyInstance(); }

    // The bank index of the sound; the first call for a name loads it with 4
    // buffers into the application's bank. Throws std::runtime_error when
    // the load fails (the name is then not cached) or there is no bank.
    int getSoundId(const std::string& name);

private:
    friend class ISingleton<SoundResourceMap>;
    SoundResourceMap() = default;

    std::map<std::string, int> ids_;
};

}  // namespace QZCommonLib
