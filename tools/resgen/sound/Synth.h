// The synthesiser of the sample data set's sounds: short effect sounds made of
// pitch sweeps, and music rendered from a score of note lines played by a few
// simple instruments. Everything is computed from the score alone (noise from
// fixed seeds), so a score renders to the same samples on every run.
#pragma once

#include "SoundWriter.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace resgen {

// ---------------------------------------------------------------- effect sounds

// One tone of an effect sound: a sine (with a little of its octave) sweeping
// from hz0 to hz1, sharp attack and exponential decay over its length.
struct Tone {
    double startMs;
    double lengthMs;
    double hz0;
    double hz1;
    double gain;  // peak, 0..1
};

// One burst of noise of an effect sound, from a fixed seed: white noise
// through a one-pole low-pass whose corner sweeps from cutHz0 to cutHz1, with
// the tones' envelope (sharp attack, exponential decay over its length).
struct NoiseBurst {
    double startMs;
    double lengthMs;
    double cutHz0;
    double cutHz1;
    double gain;  // peak, 0..1
    uint32_t seed;
};

// The tones and bursts mixed into mono 16-bit samples, as long as the last one.
std::vector<int16_t> effectSound(const std::vector<Tone>& tones, int rate, const std::vector<NoiseBurst>& noise = {});

// ---------------------------------------------------------------- music

enum class Instrument { Lead, Pad, Bass, Pluck, Kick, Snare, Hat };

struct Note {
    double beat;   // from the start of the piece
    double beats;  // held for
    int key;       // MIDI key number (60 is middle C)
};

// Notes from text: "E5/1 G5/.5 r/.5 C#6/2" is a note name with its octave
// (or r, a rest) and its length in beats after '/'; '|' between bars is
// ignored. Drum lines use x for a hit. Throws std::invalid_argument on a
// token it cannot read.
std::vector<Note> noteLine(std::string_view text, double startBeat = 0);

// Chord names ("C", "Am", "F#m", "Bb"), one per bar: the bass plays the root
// on the given beats of each bar (octave 2), the pad holds the triad (octave
// 4), the arpeggio runs up and down the triad in eighths (octave 5).
// The number of bars of a chord line.
int barCount(std::string_view chords);
std::vector<Note> bassLine(std::string_view chords, int beatsPerBar, const std::vector<double>& onBeats);
std::vector<Note> padLine(std::string_view chords, int beatsPerBar);
std::vector<Note> arpeggioLine(std::string_view chords, int beatsPerBar);
// A drum hit on the given beats of every one of bars bars.
std::vector<Note> drumLine(int bars, int beatsPerBar, const std::vector<double>& onBeats);

struct Part {
    Instrument instrument;
    double gain;
    double pan;  // -1 left .. 1 right
    std::vector<Note> notes;
};

struct Score {
    double tempo;  // beats per minute
    double beats;  // length of the piece
    std::vector<Part> parts;
};

// Renders the score, its peak at 0.8. What rings past the end is added at
// the start, so the piece played again from the beginning loops seamlessly.
StereoSamples renderScore(const Score& score, int rate);

}  // namespace resgen
