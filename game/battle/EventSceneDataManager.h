// Reads event-scene scripts into events: the benchmark's own script and the
// card cut-in scripts "Resource/Scripts/CardEffect_<n>.csv". A short-lived
// local: the caller loads one or more scripts and copies the events out.
//
// A script is read from the packs only; a name no pack holds gives no events
// and no error. Syntax errors throw std::runtime_error: "カンマが無い" for a
// missing comma, the scanner's "数詞を期待したが裏切られた" for a missing
// number (both cp932), and "<script> line N: ..." for a file name that is not
// a word, a '.' and a word on one line. Events closed before the error stay;
// the one under way is lost.
#pragma once

#include "game/battle/EventSceneData.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The cut-in script of card effect n: "Resource/Scripts/CardEffect_<n>.csv".
std::string cardEffectScriptName(int32_t number);

class EventSceneDataManager {
public:
    virtual ~EventSceneDataManager() = default;

    // Every event read so far, in the order the scripts were read.
    virtual std::vector<EventSceneData>& getEvents();
    // Appends the events of card n's cut-in script, with source number n.
    virtual void loadCardEffectScript(int32_t number);
    // Appends the events of the script at that path, with source number 0.
    virtual void loadScript(const std::string& path);

    // The parser: appends the events of the packed script at that path.
    void parseScript(int32_t source, const std::string& path);
    // The same over a stream; name is the script's name in error texts.
    void parseScript(int32_t source, std::istream& in, const std::string& name);

private:
    std::vector<EventSceneData> events_;
};
