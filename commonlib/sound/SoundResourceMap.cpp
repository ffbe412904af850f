#include "commonlib/sound/SoundResourceMap.h"

#include "commonlib/base/CriticalSection.h"
#include "commonlib/sound/SoundEffect.h"

#include <stdexcept>

namespace QZCommonLib {

int SoundResourceMap::getSoundId(const std::string& name) {
    // The bank's lock also guards the map: the main and logic threads both ask.
    CriticalSection::Guard guard(SoundEffect::lock());
    if (auto known = ids_.find(name); known != ids_.end()) return known->second;
    SoundEffect* bank = SoundEffect::applicationBank();
    if (bank == nullptr) throw std::runtime_error("No sound bank:" + name);
    const int id = bank->load("Resource/sound/" + name + ".wav", 4);
    ids_[name] = id;
    return id;
}

}  // namespace QZCommonLib
