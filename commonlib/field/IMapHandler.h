// The face of whatever holds a battlefield: the one question every holder of a
// running battle answers, which terrain it is fought on.
#pragma once

namespace QZCommonLib {

class HeightMap;

class IMapHandler {
public:
    virtual ~IMapHandler() = default;

    // The battlefield's terrain, owned by the holder; null while it holds none.
    // Read from any thread: the map is not replaced during a battle.
    virtual HeightMap* getHeightMap() = 0;
};

}  // namespace QZCommonLib
