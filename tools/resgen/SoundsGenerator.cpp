// The window and bullet sounds as mono WAV files in the packs (the sound bank takes mono
// PCM only, at the primary buffer's 22050 Hz), and the three pieces of music
// as WMA files on disk, where the music player reads them.
#include "tools/resgen/Generators.h"
#include "tools/resgen/sound/Synth.h"

namespace resgen {
namespace {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;
constexpr int kSoundPack = 1;

struct EffectRecipe {
    const char* name;  // the file name without ".wav"
    std::vector<Tone> tones;
    std::vector<NoiseBurst> noise = {};
};

// The button sounds of the windows ("se" and the sound number of the layout
// parts) and the benchmark's start: short, bright and quiet enough to sit
// over the music.
const std::vector<EffectRecipe>& effectRecipes() {
    static const std::vector<EffectRecipe> recipes = {
        // se001: a plain button, a short click.
        {"se001", {{0, 45, 1500, 1300, 0.5}}},
        // se002: confirm, two rising notes.
        {"se002", {{0, 90, 880, 880, 0.45}, {70, 160, 1320, 1320, 0.45}}},
        // se003: cancel or back, a falling sweep.
        {"se003", {{0, 160, 760, 420, 0.5}}},
        // se004: the cursor moving over a list, a tiny blip.
        {"se004", {{0, 30, 2200, 2200, 0.3}}},
        // se005: a window opening, a rising sweep with its fifth.
        {"se005", {{0, 220, 400, 1200, 0.35}, {40, 200, 600, 1800, 0.2}}},
        // se006: refused, two low buzzes.
        {"se006", {{0, 110, 220, 210, 0.5}, {130, 150, 220, 200, 0.5}}},
        // bench_start: the benchmark script's start, three rising notes.
        {"bench_start", {{0, 90, 660, 660, 0.4}, {90, 90, 880, 880, 0.4}, {180, 140, 1320, 1320, 0.45}}},
    };
    return recipes;
}

// The bullet factories' fire and hit sounds ("fire_" or "hit_" and the
// factory's sound kind): noise gives them their body.
const std::vector<EffectRecipe>& bulletRecipes() {
    static const std::vector<EffectRecipe> recipes = {
        // A machine gun: a rattle of five shots over low thumps.
        {"fire_MG",
         {{0, 40, 160, 90, 0.35}, {45, 40, 160, 90, 0.35}, {90, 40, 160, 90, 0.35}, {135, 40, 160, 90, 0.35},
          {180, 40, 160, 90, 0.35}},
         {{0, 35, 3500, 1500, 0.5, 11}, {45, 35, 3500, 1500, 0.5, 12}, {90, 35, 3500, 1500, 0.5, 13},
          {135, 35, 3500, 1500, 0.5, 14}, {180, 35, 3500, 1500, 0.5, 15}}},
        {"hit_MG", {{0, 50, 1800, 900, 0.25}}, {{0, 60, 6000, 2000, 0.5, 21}}},
        // A beam: a hum under a crack.
        {"fire_Beam", {{0, 300, 180, 120, 0.45}, {0, 120, 1400, 600, 0.25}}, {{0, 40, 9000, 5000, 0.55, 31}}},
        {"hit_Beam", {{0, 200, 900, 300, 0.3}}, {{0, 90, 8000, 2500, 0.55, 41}}},
        // A missile: a whoosh that darkens as it leaves.
        {"fire_Missile", {{0, 500, 300, 150, 0.2}}, {{0, 650, 2500, 600, 0.6, 51}}},
        {"hit_Missile", {{0, 450, 80, 40, 0.5}}, {{0, 550, 900, 200, 0.7, 61}}},
        // A cannon: a deep thud.
        {"fire_Cannon", {{0, 350, 90, 45, 0.6}}, {{0, 220, 500, 150, 0.5, 71}}},
        {"hit_Cannon", {{0, 600, 70, 35, 0.55}}, {{0, 700, 800, 150, 0.7, 81}}},
        // A beam sabre: a swish with a humming edge.
        {"fire_BSword", {{0, 280, 500, 900, 0.25}}, {{0, 260, 1500, 4500, 0.5, 91}}},
        {"hit_BSword", {{0, 180, 1200, 400, 0.3}}, {{0, 160, 7000, 3000, 0.55, 101}}},
        // An axe: a heavier swish and a ringing clang.
        {"fire_Axe", {}, {{0, 240, 700, 1800, 0.6, 111}}},
        {"hit_Axe", {{0, 320, 700, 690, 0.35}, {0, 320, 1400, 1380, 0.2}}, {{0, 40, 6000, 3000, 0.5, 121}}},
    };
    return recipes;
}

// The parts of a piece in the usual band: lead melody, pad, bass, arpeggio
// and drums, all from one chord line of one chord per bar.
struct Band {
    double tempo;
    int beatsPerBar;
    const char* chords;
    const char* melody;
    std::vector<double> bassBeats;
    std::vector<double> kickBeats, snareBeats, hatBeats;  // empty: no such drum
};

Score arrange(const Band& band) {
    const int bars = barCount(band.chords);
    Score score{band.tempo, double(bars * band.beatsPerBar), {}};
    score.parts.push_back({Instrument::Lead, 0.55, 0.1, noteLine(band.melody)});
    score.parts.push_back({Instrument::Pad, 0.22, -0.2, padLine(band.chords, band.beatsPerBar)});
    score.parts.push_back({Instrument::Bass, 0.5, 0.0, bassLine(band.chords, band.beatsPerBar, band.bassBeats)});
    score.parts.push_back({Instrument::Pluck, 0.18, -0.4, arpeggioLine(band.chords, band.beatsPerBar)});
    const std::pair<Instrument, const std::vector<double>*> drums[] = {
        {Instrument::Kick, &band.kickBeats}, {Instrument::Snare, &band.snareBeats}, {Instrument::Hat, &band.hatBeats}};
    for (const auto& [drum, beats] : drums)
        if (!beats->empty())
            score.parts.push_back({drum, drum == Instrument::Hat ? 0.25 : 0.5, drum == Instrument::Hat ? 0.3 : 0.0,
                                   drumLine(bars, band.beatsPerBar, *beats)});
    return score;
}

// Title: A minor at a walking pace, 16 bars (40 s). The last bar's E leads
// back to the first bar's A minor.
const Band kTitle = {
    96, 4,
    "Am F C G | Am F C E | F G Em Am | Dm G C E",
    "E5/1 A5/1 C6/1.5 B5/.5 | A5/2 F5/1 G5/1 | E5/1 G5/1 C6/1 E6/1 | D6/3 r/1 |"
    "C6/1 B5/.5 A5/.5 E5/2 | F5/1 A5/1 C6/1 A5/1 | G5/1.5 E5/.5 C5/1 E5/1 | G#5/3 r/1 |"
    "A5/1 C6/1 F6/1.5 E6/.5 | D6/2 B5/1 G5/1 | E6/1 D6/.5 B5/.5 G5/2 | A5/1 C6/1 E6/2 |"
    "F6/1 E6/.5 D6/.5 A5/2 | B5/1 D6/1 G6/2 | E6/1.5 D6/.5 C6/1 G5/1 | B5/2 G#5/1 E5/1",
    {0, 2},
    {0, 2}, {}, {1, 3},
};

// Battle: D minor, driving, 16 bars (27 s), ending on A to start again.
const Band kBattle = {
    140, 4,
    "Dm Dm Bb C | Dm Dm Gm A | Bb C Am Dm | Gm C F A",
    "D5/.5 F5/.5 A5/1 G5/.5 F5/.5 E5/1 | D5/1.5 A4/.5 D5/1 F5/1 | F5/.5 G5/.5 Bb5/1 A5/.5 G5/.5 F5/1 |"
    "E5/1.5 C5/.5 E5/1 G5/1 | A5/.5 G5/.5 F5/1 E5/.5 F5/.5 D5/1 | A5/2 D6/2 | Bb5/1 A5/.5 G5/.5 D5/1 G5/1 |"
    "C#6/2 E5/1 A5/1 | D6/1 C6/.5 Bb5/.5 F5/2 | E5/.5 F5/.5 G5/1 C6/2 | C6/1 A5/.5 E5/.5 A5/1 C6/1 | D6/3 r/1 |"
    "D6/.5 C6/.5 Bb5/1 G5/1 Bb5/1 | C6/.5 Bb5/.5 A5/1 G5/1 E5/1 | F5/1 A5/1 C6/1 F6/1 | E6/2 C#6/1 A5/1",
    {0, .5, 1, 1.5, 2, 2.5, 3, 3.5},
    {0, 1.5, 2}, {1, 3}, {0, .5, 1, 1.5, 2, 2.5, 3, 3.5},
};

// Result: F major, calm, 12 bars (36 s), the last bar's C resolving into F.
const Band kResult = {
    80, 4,
    "F C Dm Bb | F C Bb C | F Am Bb C",
    "A5/2 C6/1 A5/1 | G5/3 E5/1 | F5/2 A5/1 D6/1 | D6/2 C6/1 Bb5/1 | A5/1.5 G5/.5 F5/1 A5/1 | G5/2 C6/2 |"
    "Bb5/1 A5/1 G5/1 F5/1 | E5/2 G5/2 | F5/1 A5/1 C6/2 | E6/1.5 D6/.5 C6/1 A5/1 | D6/1 C6/1 Bb5/1 D6/1 |"
    "C6/2 E5/1 G5/1",
    {0, 2},
    {}, {}, {},
};

void packSounds(const std::vector<EffectRecipe>& recipes, ResourceOutput& output) {
    for (const EffectRecipe& recipe : recipes)
        output.packed(kSoundPack, std::string("Resource\\sound\\") + recipe.name + ".wav",
                      waveImage(effectSound(recipe.tones, kEffectRate, recipe.noise), kEffectRate));
}

}  // namespace

std::vector<std::pair<std::string, Score>> musicScores() {
    return {{"BGM_Title.wma", arrange(kTitle)}, {"BGM_Battle.wma", arrange(kBattle)},
            {"BGM_Result.wma", arrange(kResult)}};
}

void generateWindowSounds(const GeneratorContext&, ResourceOutput& output) { packSounds(effectRecipes(), output); }

void generateBulletSounds(const GeneratorContext&, ResourceOutput& output) { packSounds(bulletRecipes(), output); }

void generateMusic(const GeneratorContext&, ResourceOutput& output) {
    for (const auto& [name, score] : musicScores())
        output.loose("data/sound/" + name, wmaImage(renderScore(score, kMusicRate)));
}

}  // namespace resgen
