// The generators of the sample data set, one file each, all registered in
// the list of Generators.cpp. Each reads what it needs below the sample-data
// folder and hands its files to the output; the output is the same on every
// run (fixed seeds, sorted names).
#pragma once

#include "tools/resgen/ResourceOutput.h"
#include "tools/resgen/sound/Synth.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

struct GeneratorContext {
    std::filesystem::path sampleData;  // the hand-written sources
};

struct Generator {
    const char* name;
    void (*run)(const GeneratorContext& context, ResourceOutput& output);
};

// In the order they run.
const std::vector<Generator>& generators();

// The whole hand-written file; std::runtime_error when it cannot be read.
std::string readSource(const std::filesystem::path& file);

// ---------------------------------------------------------------- the generators

// sample-data/Option.ini as the program's cp932 CRLF "Option.ini", where the
// run folder has none.
void generateOptions(const GeneratorContext& context, ResourceOutput& output);

// The sample models (SampleModels.h) with the tree's detail-level script.
void generateModels(const GeneratorContext& context, ResourceOutput& output);
// The sample units' bodies, weapons and shields (SampleUnits.h) with their
// "L_" twins and the side colour schemes' atlases, the tracked kinds'
// crawler descriptions from sample-data/Resource/VT/ (cp932, one beside
// each body level) and the belt links "Resource\VT\RITAI_R.GDS" and
// "RITAI_L.GDS", into pack 2.
void generateUnitModels(const GeneratorContext& context, ResourceOutput& output);
// The window sounds "Resource\sound\se%03d.wav" (se001 to se006) and the
// benchmark's start sound "Resource\sound\bench_start.wav" into the packs.
void generateWindowSounds(const GeneratorContext& context, ResourceOutput& output);
// The bullet factories' sounds "Resource\sound\fire_<kind>.wav" and
// "hit_<kind>.wav" (kinds MG, Beam, Missile, BSword, Axe, Cannon) into the
// packs; the item cards' blasts play hit_Missile too.
void generateBulletSounds(const GeneratorContext& context, ResourceOutput& output);
// The music "data/sound/BGM_Title.wma", "BGM_Battle.wma" and "BGM_Result.wma".
void generateMusic(const GeneratorContext& context, ResourceOutput& output);
// The scores of the music, by file name.
std::vector<std::pair<std::string, Score>> musicScores();

// The battlefield (SampleBattlefield.h) with its map-object attribute table
// and catalogue from sample-data/Resource/field/mapobjects/.
void generateField(const GeneratorContext& context, ResourceOutput& output);

// Every file of sample-data/Resource/effect/fx as it stands, into pack 1.
void generateEffects(const GeneratorContext& context, ResourceOutput& output);
// Every file of sample-data/Resource/ShaderEnvParams as it stands, into pack 2.
void generateShaderEnvParams(const GeneratorContext& context, ResourceOutput& output);
// The clouds' texture "Resource\SkyObject\cloud.dds".
void generateSkyTextures(const GeneratorContext& context, ResourceOutput& output);

// The water's starting wave heights "Resource\effect\WaterPlaneTex\wave.bmp" (256 x 256).
void generateWaterTextures(const GeneratorContext& context, ResourceOutput& output);

// The snow's flake texture "Resource/effect/weather/snow.dds", loose.
void generateWeatherTextures(const GeneratorContext& context, ResourceOutput& output);

// The map textures "Resource\field\maptex\" with their "M_" (half) and
// "L_" (quarter size) variants and catalogue, the untextured ground
// "Resource\field\maptex_01ibm.bmp" and the road "Resource\field\road\road.dds".
void generateMapTextures(const GeneratorContext& context, ResourceOutput& output);

// The map objects' models that the field's attribute table names (tree01's
// come with the sample models).
void generateMapObjectModels(const GeneratorContext& context, ResourceOutput& output);

// The effect art: every texture set and animation table of the effect
// resource store and the four bullet models, into pack 3.
void generateEffectArt(const GeneratorContext& context, ResourceOutput& output);
// The pictures, tables and models of generateEffectArt by the names the program asks
// for (the tests build their own packs from them).
std::vector<std::pair<std::string, std::string>> effectArtFiles();

// The windows' text tables, every .csv below sample-data/Resource/MenuData,
// as cp932 CRLF text into pack 0.
void generateMenuTexts(const GeneratorContext& context, ResourceOutput& output);
// The unit table "Resource\Scripts\vt_spec.csv" of sample-data as cp932
// CRLF text into pack 0.
void generateUnitTable(const GeneratorContext& context, ResourceOutput& output);

// The windows' background pictures "Resource\Scene\CutPicture\BP0nn.jpg".
void generateBackgrounds(const GeneratorContext& context, ResourceOutput& output);

// The battle screen's cursors "Resource\Cursor\cursor_move.dds", cursor_add,
// cursor_attack and cursor_edit (32 x 32 A8R8G8B8, the arrow's tip at 0, 0).
void generateCursors(const GeneratorContext& context, ResourceOutput& output);

// The product's web page, every file of sample-data/web loose in "web/".
void generateWebPage(const GeneratorContext& context, ResourceOutput& output);

// The layout maps of sample-data/Resource/MenuData (LayoutWriter.h) with
// their atlases as 32-bit BMP files beside them, into pack 0.
void generateLayouts(const GeneratorContext& context, ResourceOutput& output);

// The card table "Resource\Scripts\CardDB.csv" and the pilot table
// "Resource\Scripts\PilotSpec.csv" from sample-data, cp932 with LF, and the
// unit cards' pictures "Resource\cardImage\card_" + id + ".bmp" (40 x 60),
// into pack 2.
void generateCardTables(const GeneratorContext& context, ResourceOutput& output);

// The benchmark's data set from sample-data, cp932 with LF, into pack 2:
// "Resource\Benchmark\DropPoint1.csv" and "MapSetting1.txt",
// "Resource\Scripts\Benchmark.csv" and the card cut-in scripts
// "Resource\Scripts\CardEffect_" + number + ".csv".
void generateBenchmarkData(const GeneratorContext& context, ResourceOutput& output);

// The battle screen's HUD texture "Resource\MenuData\Combatting\w_battle.dds"
// (1024 x 512), its pieces at the rectangles of the hand-written
// w_battle.csv, and the number panel's digits "Resource\MenuData\Number\nb.dds"
// (512 x 256), into pack 0.
void generateHudArt(const GeneratorContext& context, ResourceOutput& output);
// The card pictures "Resource\cardImage\card_NNNN.bmp" (160 x 240) of every
// unit, pilot and item card of CardDB.csv, and card_0000.bmp for a card
// without one, into pack 1.
void generateCardPictures(const GeneratorContext& context, ResourceOutput& output);

}  // namespace resgen
