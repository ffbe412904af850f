// The pilot table of "Resource/Scripts/PilotSpec.csv", read once at start-up
// and then only read (from any thread). A lookup never fails: an id the table
// lacks gives the default record.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"
#include "game/cards/PilotRecord.h"

#include <istream>
#include <map>

class PilotSpecDB : public QZCommonLib::ISingleton<PilotSpecDB>, public QZCommonLib::IAutoTermination {
public:
    // Built, and so read, on the first call; the exit sweep deletes it.
    // Throws what the reading throws; a later call then tries again.
    static PilotSpecDB* getInstance() { return lazyInstance(); }

    // The record of the id, else the default record; valid while the table lives.
    const PilotSpec& find(int id) const;
    // Id 0, the name "未定義", every number 0 and the line "……".
    static const PilotSpec& defaultRecord();

    // The records of a table. Lines end at a line feed and are split at every
    // comma; a line with the first field "UID" is a header, checked; lines
    // of fewer than two fields and records of id 0 are skipped; a field a
    // record lacks reads " ". Reading stops at the end or a failure of the
    // stream. Throws std::runtime_error for a changed header, a duplicate id
    // and a line over 2047 characters (naming file and line).
    static std::map<int, PilotSpec> readTable(std::istream& in, const char* fileName);

private:
    friend class QZCommonLib::ISingleton<PilotSpecDB>;
    PilotSpecDB();

    std::map<int, PilotSpec> pilots_;
};
