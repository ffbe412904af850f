/*
 * Makes sound from short descriptions, in two separate ways. For music, note and chord texts are
 * split into words and turned into lists of timed notes, counted in beats; renderScore then
 * synthesizes each note on its own, pans it into a stereo mix and scales the result to a fixed
 * peak. For effects, effectSound sums frequency sweeps and filtered noise, placed in milliseconds,
 * into 16-bit mono. Noise comes from seeded generators, so equal input gives equal noise.
 * Malformed text is reported by exceptions.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace resgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Key 69 is A4 at 440 Hz and 12 keys make an octave, so key 57 gives 220 Hz. Matches the 12 *
// (octave + 1) + semitone numbering used for notes and triads.
double keyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// A small fixed-seed generator, so noise is the same on every run and platform.
class Noise {
public:
    // A xorshift state of 0 would stay 0 for good; the added 1 gives seed 0 the state 1. The large
    // multiplier puts neighbouring seeds far apart.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// The results are views into text, which must outlive them. Bar signs merely separate words here;
// nothing checks that they fall on bar lines.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '|' || text[at] == '\n')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '|' && text[at] != '\n') ++at;
        if (at > start) out.push_back(text.substr(start, at - start));
    }
    return out;
}

// "C", "F#", "Bb" at the start of the text: semitones above C, and the
// characters it took.
int pitchClass(std::string_view text, size_t& used) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        throw std::invalid_argument("not a note: " + std::string(text));
    // May leave 0..11: "Cb" gives -1 and "B#" gives 12. noteLine wants that, since Cb4 is then key
    // 59, just below C4; chords wraps it back.
    int semitone = kLetters[text[0] - 'A'];
    used = 1;
    if (text.size() > 1 && text[1] == '#') semitone += 1, used = 2;
    if (text.size() > 1 && text[1] == 'b') semitone -= 1, used = 2;
    return semitone;
}

struct Chord {
    int root;  // pitch class
    bool minor;
};

std::vector<Chord> chords(std::string_view text) {
    std::vector<Chord> out;
    for (std::string_view word : words(text)) {
        size_t used = 0;
        const int root = pitchClass(word, used);
        // What follows the root must be nothing or a lone "m": "F#m" is minor on 6, while "C7"
        // throws.
        const bool minor = word.substr(used) == "m";
        if (!minor && used != word.size()) throw std::invalid_argument("not a chord: " + std::string(word));
        out.push_back({(root + 12) % 12, minor});
    }
    return out;
}

// The triad of the chord from the octave, root first.
std::vector<int> triad(const Chord& c, int octave) {
    // A minor from octave 4 has root 12 * 5 + 9 = 69 and gives 69, 72, 76.
    const int root = 12 * (octave + 1) + c.root;
    return {root, root + (c.minor ? 3 : 4), root + 7};
}

// ---------------------------------------------------------------- instruments

struct Envelope {
    double attack, decay, sustain, release;
    // The level at t seconds of a note held for `held` seconds.
    double at(double t, double held) const {
        auto level = [&](double u) {
            if (u < attack) return u / attack;
            // A decay of 0, as Pluck has, never reaches this division, because the condition is
            // then false.
            if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < held) return level(t);
        // The release starts from the level reached at the end of the hold, not from sustain, so
        // short notes don't jump. A Pad held for 0.175 s has reached 0.5 of its 0.35 s attack and
        // fades from there.
        return level(held) * std::max(0.0, 1.0 - (t - held) / release);
    }
};

// One note of an instrument as mono samples (its ring included).
std::vector<double> voice(Instrument instrument, double hz, double held, int rate, uint32_t seed) {
    double seconds = held;
    Envelope env{0.005, 0.1, 0.7, 0.1};
    switch (instrument) {
    case Instrument::Lead: env = {0.01, 0.12, 0.7, 0.12}; break;
    case Instrument::Pad: env = {0.35, 0.3, 0.8, 0.6}; break;
    case Instrument::Bass: env = {0.005, 0.2, 0.6, 0.06}; break;
    case Instrument::Pluck: env = {0.003, 0.0, 1.0, 0.15}; break;
    // Drums have a fixed length: the note's own is replaced, and hz and env go unused, since each
    // drum sets its own pitch and decay below.
    case Instrument::Kick: seconds = 0.35, held = 0.35; break;
    case Instrument::Snare: seconds = 0.25, held = 0.25; break;
    case Instrument::Hat: seconds = 0.06, held = 0.06; break;
    }
    const bool drum = instrument == Instrument::Kick || instrument == Instrument::Snare || instrument == Instrument::Hat;
    // The release is added after the hold: a Pad held for 2 s gives 2.6 s of samples.
    if (!drum) seconds = held + env.release;
    std::vector<double> out(static_cast<size_t>(seconds * rate));
    Noise noise(seed);
    double phase = 0, last = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double s = 0;
        switch (instrument) {
        case Instrument::Lead: {
            const double vibrato = t > 0.2 ? 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t) : 1.0;
            // The phase is summed step by step because the pitch varies. Computing it from t
            // directly would make the wave jump when the vibrato sets in at 0.2 s.
            phase += kTwoPi * hz * vibrato / rate;
            s = 0.6 * std::sin(phase) + 0.25 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase);
            s *= env.at(t, held);
            break;
        }
        case Instrument::Pad:
            // Three copies 0.4% apart drift against each other, which gives the pad its slow
            // beating. Each has four harmonics, weaker as they rise.
            for (double detune : {0.996, 1.0, 1.004})
                for (int h = 1; h <= 4; ++h) s += std::sin(kTwoPi * hz * detune * h * t) / (h * 3.0);
            s *= env.at(t, held);
            break;
        case Instrument::Bass:
            s = std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2 * hz * t);
            s *= env.at(t, held);
            break;
        case Instrument::Pluck:
            s = std::sin(kTwoPi * hz * t) + 0.5 * std::sin(kTwoPi * 2 * hz * t) * std::exp(-t * 6) +
                0.2 * std::sin(kTwoPi * 3 * hz * t) * std::exp(-t * 12);
            s *= std::exp(-t * 4) * env.at(t, held);
            break;
        case Instrument::Kick:
            // The pitch drops from 135 Hz towards 45 Hz, so this phase is summed too.
            phase += kTwoPi * (45 + 90 * std::exp(-t * 30)) / rate;
            s = std::sin(phase) * std::exp(-t * 9);
            break;
        case Instrument::Snare:
            s = 0.7 * noise.next() * std::exp(-t * 18) + 0.5 * std::sin(kTwoPi * 185 * t) * std::exp(-t * 25);
            break;
        case Instrument::Hat: {
            const double n = noise.next();
            s = (n - last) * 0.5 * std::exp(-t * 60);  // the difference keeps the highs
            last = n;
            break;
        }
        }
        out[i] = s;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- effect sounds

std::vector<int16_t> effectSound(const std::vector<Tone>& tones, int rate, const std::vector<NoiseBurst>& noise) {
    // The sound lasts until its latest part ends; with no parts it stays 0 and the result is
    // empty.
    double endMs = 0;
    for (const Tone& t : tones) endMs = std::max(endMs, t.startMs + t.lengthMs);
    for (const NoiseBurst& b : noise) endMs = std::max(endMs, b.startMs + b.lengthMs);
    std::vector<double> mix(static_cast<size_t>(endMs * rate / 1000.0));
    // Calls sample(i, u) for each sample of a part at startMs lasting
    // lengthMs (u runs 0..1) and adds gain x envelope x the sample.
    const auto addPart = [&](double startMs, double lengthMs, double gain, auto sample) {
        const auto start = static_cast<size_t>(startMs * rate / 1000.0);
        const auto length = static_cast<size_t>(lengthMs * rate / 1000.0);
        for (size_t i = 0; i < length && start + i < mix.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(length);
            const double attack = std::min(1.0, i / (0.003 * rate));
            // Decays to about -50 dB at the end, so the sound ends without a click.
            const double level = attack * std::exp(-6.0 * u) * (1.0 - u);
            // The sample functions carry state (a phase, a filter memory), so each must be called
            // exactly once per sample and in order.
            mix[start + i] += gain * level * sample(u);
        }
    };
    for (const Tone& t : tones) {
        double phase = 0;
        addPart(t.startMs, t.lengthMs, t.gain, [&](double u) {
            // Sweeps linearly over the part: from 400 to 200 Hz it stands at 300 Hz halfway.
            phase += kTwoPi * (t.hz0 + (t.hz1 - t.hz0) * u) / rate;
            return 0.85 * std::sin(phase) + 0.15 * std::sin(2 * phase);
        });
    }
    for (const NoiseBurst& b : noise) {
        Noise source(b.seed);
        double low = 0;
        addPart(b.startMs, b.lengthMs, b.gain, [&](double u) {
            const double cut = b.cutHz0 + (b.cutHz1 - b.cutHz0) * u;
            // Coefficient of a one-pole low-pass with its corner at cut. At 1000 Hz and a rate of
            // 44100, a is about 0.133; the filter leaves a / (2 - a) of white noise's power, so
            // the gain below is about 3.75.
            const double a = 1.0 - std::exp(-kTwoPi * cut / rate);
            low += a * (source.next() - low);
            // The filter takes the level down with its corner: bring it back
            // to the white noise's, so a gain means the same at any corner.
            return low * std::sqrt((2.0 - a) / a);
        });
    }
    // Overlapping parts may add up beyond 1 and are clipped here, not scaled down as in
    // renderScore, so gains are absolute. Full scale is 32767 on both sides.
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    return out;
}

// ---------------------------------------------------------------- scores

std::vector<Note> noteLine(std::string_view text, double startBeat) {
    // Words are a name, a slash and a length in beats: "A4/1 r/0.5 x/2" gives key 69 at beat 0 and
    // a hit at beat 1.5.
    std::vector<Note> out;
    double beat = startBeat;
    for (std::string_view word : words(text)) {
        const size_t slash = word.find('/');
        if (slash == std::string_view::npos || slash + 1 == word.size())
            throw std::invalid_argument("no length: " + std::string(word));
        const double beats = std::stod(std::string(word.substr(slash + 1)));
        const std::string_view name = word.substr(0, slash);
        if (name == "x") {
            // A hit without pitch for the drums; its key 0 is a placeholder that they ignore.
            out.push_back({beat, beats, 0});
        } else if (name != "r") {
            size_t used = 0;
            const int semitone = pitchClass(name, used);
            if (used >= name.size()) throw std::invalid_argument("no octave: " + std::string(word));
            const int octave = std::stoi(std::string(name.substr(used)));
            out.push_back({beat, beats, 12 * (octave + 1) + semitone});
        }
        // Rests move the time on too but leave no note, so a closing rest doesn't show in the
        // result; the length of a piece comes from Score's beats.
        beat += beats;
    }
    return out;
}

// One chord is one bar, however the bar signs stand: "Am | F G" counts as three.
int barCount(std::string_view text) { return static_cast<int>(chords(text).size()); }

std::vector<Note> bassLine(std::string_view text, int beatsPerBar, const std::vector<double>& onBeats) {
    std::vector<Note> out;
    const std::vector<Chord> bars = chords(text);
    for (size_t bar = 0; bar < bars.size(); ++bar)
        for (size_t i = 0; i < onBeats.size(); ++i) {
            // Each note reaches to the next onset, the last to the end of the bar, so onBeats must
            // ascend within the bar. With 4 beats and onsets 0 and 2.5, the lengths are 2.25 and
            // 1.35 after the factor 0.9, which leaves a gap between notes.
            const double next = i + 1 < onBeats.size() ? onBeats[i + 1] : beatsPerBar;
            out.push_back({bar * beatsPerBar + onBeats[i], (next - onBeats[i]) * 0.9, triad(bars[bar], 2)[0]});
        }
    return out;
}

std::vector<Note> padLine(std::string_view text, int beatsPerBar) {
    std::vector<Note> out;
    const std::vector<Chord> bars = chords(text);
    for (size_t bar = 0; bar < bars.size(); ++bar)
        for (int key : triad(bars[bar], 4)) out.push_back({double(bar * beatsPerBar), double(beatsPerBar), key});
    return out;
}

std::vector<Note> arpeggioLine(std::string_view text, int beatsPerBar) {
    std::vector<Note> out;
    const std::vector<Chord> bars = chords(text);
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        std::vector<int> keys = triad(bars[bar], 5);
        // Extends the triad to an up-and-down figure of six: C major gives 72, 76, 79, 84, 79, 76.
        // In half-beat steps it fills a bar of three beats exactly; a bar of four plays 72 and 76
        // again, and the next bar starts anew from its root.
        keys.push_back(keys[0] + 12);
        keys.push_back(keys[2]);
        keys.push_back(keys[1]);
        for (int step = 0; step < beatsPerBar * 2; ++step)
            out.push_back({bar * beatsPerBar + step * 0.5, 0.5, keys[static_cast<size_t>(step) % keys.size()]});
    }
    return out;
}

std::vector<Note> drumLine(int bars, int beatsPerBar, const std::vector<double>& onBeats) {
    std::vector<Note> out;
    // The length 0.25 and key 0 are placeholders, as voice gives drums their own length and pitch.
    for (int bar = 0; bar < bars; ++bar)
        for (double beat : onBeats) out.push_back({bar * beatsPerBar + beat, 0.25, 0});
    return out;
}

StereoSamples renderScore(const Score& score, int rate) {
    const double secondsPerBeat = 60.0 / score.tempo;
    // The length is exactly the score's, with no room for the last notes' ring, so that the piece
    // can loop: 16 beats at tempo 120 are 8 s, or 352800 frames at 44100 Hz.
    const auto frames = static_cast<size_t>(std::lround(score.beats * secondsPerBeat * rate));
    std::vector<double> left(frames), right(frames);
    uint32_t seed = 1;
    for (const Part& part : score.parts) {
        // Constant-power panning.
        const double angle = (part.pan + 1.0) * std::numbers::pi / 4.0;
        // Pan -1 is fully left and 1 fully right. In the middle both sides get 0.707 of the gain,
        // and the squares of the two add up to the gain's square at any pan.
        const double toLeft = part.gain * std::cos(angle), toRight = part.gain * std::sin(angle);
        for (const Note& note : part.notes) {
            const std::vector<double> samples =
                voice(part.instrument, keyHz(note.key), note.beats * secondsPerBeat, rate, seed++);
            const auto start = static_cast<size_t>(std::lround(note.beat * secondsPerBeat * rate));
            for (size_t i = 0; i < samples.size(); ++i) {
                const size_t at = (start + i) % frames;  // the ring past the end wraps to the start
                left[at] += toLeft * samples[i];
                right[at] += toRight * samples[i];
            }
        }
    }
    // Starts above zero so that a silent score is not divided by zero below.
    double peak = 1e-9;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    StereoSamples out;
    out.rate = rate;
    out.interleaved.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Both channels share one factor, which keeps the panning. The loudest sample lands at
        // 0.8, so part gains matter only relative to each other.
        out.interleaved[2 * i] = static_cast<float>(left[i] * 0.8 / peak);
        out.interleaved[2 * i + 1] = static_cast<float>(right[i] * 0.8 / peak);
    }
    return out;
}

}  // namespace resgen
