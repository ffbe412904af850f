/*
 * Guards the file readers and script parsers against inputs that once mattered to fuzzing, without
 * needing a fuzzing engine. Each test pairs a folder name with a target function, and replay feeds
 * that function the bytes of one stored file after another. The targets return nothing, so an
 * input passes when its call comes back without a crash, an escaping exception or a failed check.
 */
#include "tests/support/TempDir.h"

#include <fuzz/FuzzTargets.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Every input kept in fuzz/regressions/<target>/ and the seeds of
// fuzz/corpus/<target>/ go through the target again.
void replay(const char* target, void (*body)(const uint8_t*, size_t)) {
    // Found from this source file, not the working folder: tests/fuzz/../../fuzz is the fuzz
    // folder beside tests.
    const std::filesystem::path fuzz = std::filesystem::path(__FILE__).parent_path() / "../../fuzz";
    int inputs = 0;
    for (const char* folder : {"regressions", "corpus"}) {
        // directory_iterator throws on a missing folder, so a target may have just one of the two.
        if (!std::filesystem::is_directory(fuzz / folder / target)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(fuzz / folder / target)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration. An
            // empty file gives size 0 with a non-null pointer.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            TempDir dir;
            SCOPED_TRACE(entry.path().string());
            body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    // Without this a misspelt target name would skip both folders and pass.
    EXPECT_GT(inputs, 0) << "no inputs for " << target;
}

}  // namespace

TEST(FuzzRegressions, PackReader) { replay("packReader", fuzz::packReader); }
TEST(FuzzRegressions, CsvReader) { replay("csvReader", fuzz::csvReader); }
TEST(FuzzRegressions, TextScanner) { replay("textScanner", fuzz::textScanner); }
TEST(FuzzRegressions, IniReader) { replay("iniReader", fuzz::iniReader); }
TEST(FuzzRegressions, WaveFile) { replay("waveFile", fuzz::waveFile); }
TEST(FuzzRegressions, DdsReader) { replay("ddsReader", fuzz::ddsReader); }
TEST(FuzzRegressions, BmpReader) { replay("bmpReader", fuzz::bmpReader); }
TEST(FuzzRegressions, FieldReader) { replay("fieldReader", fuzz::fieldReader); }
TEST(FuzzRegressions, GdtReader) { replay("gdtReader", fuzz::gdtReader); }
TEST(FuzzRegressions, GdsScript) { replay("gdsScript", fuzz::gdsScript); }
TEST(FuzzRegressions, LodScript) { replay("lodScript", fuzz::lodScript); }
TEST(FuzzRegressions, MapReader) { replay("mapReader", fuzz::mapReader); }
TEST(FuzzRegressions, CardTable) { replay("cardTable", fuzz::cardTable); }
TEST(FuzzRegressions, CardDeck) { replay("cardDeck", fuzz::cardDeck); }
TEST(FuzzRegressions, PilotTable) { replay("pilotTable", fuzz::pilotTable); }
TEST(FuzzRegressions, VtSpecTable) { replay("vtSpecTable", fuzz::vtSpecTable); }
TEST(FuzzRegressions, SpriteTable) { replay("spriteTable", fuzz::spriteTable); }
TEST(FuzzRegressions, CrawlerDescription) { replay("crawlerDescription", fuzz::crawlerDescription); }
TEST(FuzzRegressions, EventScript) { replay("eventScript", fuzz::eventScript); }
TEST(FuzzRegressions, DropPointFile) { replay("dropPointFile", fuzz::dropPointFile); }
TEST(FuzzRegressions, MapSettings) { replay("mapSettings", fuzz::mapSettings); }
