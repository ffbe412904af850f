// The benchmark's one data set, read from its fixed files each time a run
// starts: the map "Resource\Benchmark\MapData1.map" (named only; the set-up
// loads it), the drop points "DropPoint1.csv" (packed only), the decks
// "CardDeckKVRA1.csv" (side 1) and "CardDeckVesk1.csv" (side 0), the map
// settings "MapSetting1.txt", all in "Resource\Benchmark\", and the events of
// "Resource\Scripts\Benchmark.csv".
#pragma once

#include "game/battle/GameSettings.h"


// The process-wide data set, made on first use. Its decks hold cards of the
// card table, so it is freed before the table (releaseBenchmarkSettings).
GameSettings& benchmarkSettings();
void releaseBenchmarkSettings();

// Clears and refills the process-wide data set and answers it. On the main
// thread, while no battle reads it. Throws std::runtime_error whose text
// begins with the file being read: the drop points' and the decks' reader
// errors (and the card table's) as "<file>: <error>", the script's errors,
// and a drop point whose id is no entry of its group's platoon (0 to the
// deck's lines - 1).
IGameSettings* loadBenchmarkSettings();
