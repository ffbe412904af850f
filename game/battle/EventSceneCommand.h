// One timed command of a scripted event, as the script reader records it.
// The scenario scene runs it when its time has come; the reader itself never
// interprets a number.
#pragma once

#include <cstdint>
#include <string>

// The command kinds, each named by the script word that opens it.
enum EventCommandKind : int32_t {
    kAnimCommand = 1,
    kAnimTCommand = 2,
    kCameraCommand = 3,
    kUnitCommand = 4,
    kEffectCommand = 5,
    kSoundCommand = 6,
    kScoreCommand = 7,
    kGameCommand = 8,
    kEndCommand = 9,
};

struct EventSceneCommand {
    int32_t source = 0;  // 0 for the benchmark script, n for the cut-in script of card n
    float time = 0;      // seconds after the start of the event's scene
    int32_t kind = 0;    // EventCommandKind
    int32_t subKind = 0;
    int32_t side = 0;
    float args[8] = {};  // in line order; a script fills at most six
    std::string text;    // a file name with its folder (ANIM, ANIM_T, SOUND, Grenade)
};
