// The game's music: four calm loops written as notes, played by a small set of
// soft instruments (an FM piano, a warm pad, a round bass, a glass bell, a
// breathy flute and a little brushed percussion) and rendered as seamless
// loops: every note that rings past the end of the loop wraps round to its
// start, and the room (a small reverb) is run over the loop twice so that its
// tail at the end is the tail heard at the beginning.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "assetgen/assetgen.h"

namespace {

constexpr double Rate = AssetMusicRate;
constexpr double Tau = 6.283185307179586;

enum Instrument { Piano, Pad, Bass, Bell, Flute, Kick, Brush };

struct Note {
    Instrument instrument;
    double beat;    // start, in beats from the start of the loop
    double length;  // held, in beats
    int key;        // MIDI key number (69 is A 440 Hz)
    double velocity;
};

struct Piece {
    double bpm = 80;
    int bars = 24;
    int beatsPerBar = 4;
    std::vector<Note> notes;
    double Seconds() const { return bars * beatsPerBar * 60.0 / bpm; }
};

// A sine from a table with linear interpolation: the instruments call it
// tens of millions of times, and its error (below -90 dB) is far under what
// the encoder keeps.
double FastSin(double x) {
    constexpr int Size = 4096;
    static const std::vector<double> table = [] {
        std::vector<double> t(Size + 1);
        for (int i = 0; i <= Size; ++i) t[i] = std::sin(Tau * i / Size);
        return t;
    }();
    double turns = x / Tau;
    turns -= std::floor(turns);
    const double at = turns * Size;
    const int i = static_cast<int>(at);
    return table[i] + (table[i + 1] - table[i]) * (at - i);
}

double KeyHz(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

// Raised-cosine attack, then hold at `sustain` after an exponential fall with
// time constant `decay`, then an exponential release of `release` seconds
// once the note is let go at `held`.
double Envelope(double t, double held, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0;
    double level;
    if (t < attack)
        level = 0.5 - 0.5 * std::cos(M_PI * t / attack);
    else
        level = sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    if (t > held) level *= std::exp(-(t - held) / release);
    return level;
}

// How long a note rings after it is let go, by instrument (seconds).
double RingAfter(Instrument i) {
    switch (i) {
    case Pad:
        return 5.0;
    case Piano:
        return 2.5;
    case Bell:
        return 3.5;
    case Flute:
        return 0.9;
    case Bass:
        return 1.0;
    default:
        return 0.4;
    }
}

// One note's sample at time t (seconds since it started). Every instrument
// keeps to a few low partials: nothing bright enough to tire the ear.
struct Voice {
    Instrument instrument;
    double hz;
    double held;  // seconds
    double velocity;
    AssetRandom rng{1};
    double lp = 0, lp2 = 0;  // noise filters

    double Sample(double t) {
        const double w = Tau * hz * t;
        switch (instrument) {
        case Piano: {
            // Two-operator FM, the modulation fading faster than the tone:
            // a soft bell-like strike that mellows into a near-sine.
            const double index = 1.1 * std::exp(-t / 0.35) + 0.15;
            const double env = Envelope(t, held, 0.006, 0.9, 0.25, 0.45);
            return env * (FastSin(w + index * FastSin(w)) + 0.12 * FastSin(2 * w) * std::exp(-t / 0.2));
        }
        case Pad: {
            // Two slightly detuned voices of falling harmonics, slow to swell.
            static const double amps[5] = {1.0, 0.32, 0.14, 0.06, 0.025};
            double v = 0;
            for (int h = 0; h < 5; ++h) {
                const double f = (h + 1) * Tau * hz * t;
                v += amps[h] * (FastSin(f * 1.0023) + FastSin(f * 0.9977 + h));
            }
            const double swell = 1.0 + 0.12 * FastSin(Tau * 0.21 * t);
            return 0.5 * v * swell * Envelope(t, held, 0.9, 2.0, 0.8, 1.2);
        }
        case Bass: {
            const double env = Envelope(t, held, 0.012, 0.7, 0.45, 0.12);
            return env * (FastSin(w) + 0.22 * FastSin(2 * w) + 0.06 * FastSin(3 * w));
        }
        case Bell: {
            // Glass: the fundamental, an octave and a slightly stretched twelfth, each fading faster.
            const double attack = std::min(1.0, t / 0.004);
            return attack *
                   (FastSin(w) * std::exp(-t / 1.2) + 0.25 * FastSin(2.0 * w) * std::exp(-t / 0.5) +
                    0.08 * FastSin(3.003 * w) * std::exp(-t / 0.25)) *
                   (t > held ? std::exp(-(t - held) / 0.8) : 1.0);
        }
        case Flute: {
            // A sine with a touch of its octave, a delayed gentle vibrato, and a breath of noise at the start.
            const double vib = 1.0 + 0.0035 * FastSin(Tau * 5.0 * t) * std::min(1.0, std::max(0.0, (t - 0.25) / 0.4));
            const double wv = w * vib;
            const double white = RandomUnit(rng) * 2 - 1;
            lp += 0.12 * (white - lp);
            const double breath = lp * 0.5 * std::exp(-t / 0.08);
            const double env = Envelope(t, held, 0.07, 0.6, 0.75, 0.18);
            return env * (FastSin(wv) + 0.18 * FastSin(2 * wv) + 0.04 * FastSin(3 * wv) + breath);
        }
        case Kick: {
            // A soft, round thud: a falling sine.
            const double f = 48 + 60 * std::exp(-t / 0.035);
            lp += Tau * f / Rate;
            return FastSin(lp) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
        }
        case Brush: {
            // Noise through a band of two one-pole filters: a brushed tick, never a hiss.
            const double white = RandomUnit(rng) * 2 - 1;
            lp += 0.45 * (white - lp);
            lp2 += 0.45 * (lp - lp2);
            return (lp - lp2) * std::exp(-t / 0.035) * std::min(1.0, t / 0.003);
        }
        }
        return 0;
    }
};

// Loudness of each instrument in the mix.
double InstrumentGain(Instrument i) {
    switch (i) {
    case Piano:
        return 0.30;
    case Pad:
        return 0.10;
    case Bass:
        return 0.36;
    case Bell:
        return 0.26;
    case Flute:
        return 0.22;
    case Kick:
        return 0.40;
    case Brush:
        return 0.18;
    }
    return 0;
}

// A small room: four damped feedback combs into two all-passes.
struct Room {
    struct Comb {
        std::vector<double> line;
        size_t at = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        size_t at = 0;
    };
    Comb combs[4];
    AllPass passes[2];
    Room() {
        const int combLengths[4] = {1116, 1188, 1277, 1356};
        const int passLengths[2] = {556, 441};
        for (int i = 0; i < 4; ++i) combs[i].line.assign(combLengths[i] * Rate / 44100, 0.0);
        for (int i = 0; i < 2; ++i) passes[i].line.assign(passLengths[i] * Rate / 44100, 0.0);
    }
    double Process(double in) {
        double out = 0;
        for (Comb& c : combs) {
            const double y = c.line[c.at];
            c.store = y * 0.6 + c.store * 0.4;  // damping: the tail darkens as it fades
            c.line[c.at] = in + c.store * 0.8;
            c.at = (c.at + 1) % c.line.size();
            out += y;
        }
        for (AllPass& p : passes) {
            const double y = p.line[p.at];
            p.line[p.at] = out + y * 0.5;
            p.at = (p.at + 1) % p.line.size();
            out = y - out;
        }
        return out * 0.25;
    }
};

// Plays every note into a loop-long buffer, wrapping what rings past the end.
std::vector<double> Perform(const Piece& piece) {
    const double beat = 60.0 / piece.bpm;
    const size_t length = static_cast<size_t>(std::lround(piece.Seconds() * Rate));
    std::vector<double> dry(length, 0.0);
    uint32_t seed = 7;
    for (const Note& n : piece.notes) {
        Voice v{n.instrument, KeyHz(n.key), n.length * beat, n.velocity};
        v.rng.state = seed += 7919;
        const size_t start = static_cast<size_t>(std::lround(n.beat * beat * Rate));
        const size_t span = static_cast<size_t>((n.length * beat + RingAfter(n.instrument)) * Rate);
        const double gain = InstrumentGain(n.instrument) * n.velocity;
        for (size_t i = 0; i < span; ++i) {
            const double t = i / Rate;
            const double fadeOut = std::min(1.0, (span - i) / (0.05 * Rate));  // the ring ends without a click
            dry[(start + i) % length] += gain * fadeOut * v.Sample(t);
        }
    }
    // The room runs over the loop twice: the second pass starts with the first
    // pass's tail in its lines, exactly as the loop does when it comes round.
    Room room;
    for (size_t i = 0; i < length; ++i) room.Process(dry[i]);
    std::vector<double> wet(length);
    for (size_t i = 0; i < length; ++i) wet[i] = dry[i] + 0.35 * room.Process(dry[i]);
    return wet;
}

// Gentle tone shaping, run round the loop twice for the same reason as the
// room: a DC blocker and a low-pass at about 5 kHz, so nothing is harsh.
void Shape(std::vector<double>& b) {
    double hpIn = 0, hpOut = 0, lp1 = 0, lp2 = 0;
    const double k = 1.0 - std::exp(-Tau * 5000.0 / Rate);
    std::vector<double> out(b.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < b.size(); ++i) {
            const double hp = b[i] - hpIn + 0.9995 * hpOut;
            hpIn = b[i];
            hpOut = hp;
            lp1 += k * (hp - lp1);
            lp2 += k * (lp1 - lp2);
            out[i] = lp2;
        }
    b.swap(out);
}

// ---------------------------------------------------------------------------
// Writing music down
// ---------------------------------------------------------------------------

// Key numbers from names: "C4" is middle C (60), "F#3", "Bb4".
int KeyOf(const char* name) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int key = steps[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#') ++key, ++i;
    if (name[i] == 'b') --key, ++i;
    return key + 12 * (std::atoi(name + i) + 1);
}

// A melody line: "E5:1 D5:.5 -:1" is notes (or rests "-") with lengths in beats.
void AddLine(Piece& p, Instrument instrument, double beat, const char* line, double velocity, int transpose = 0) {
    char word[16];
    const char* at = line;
    while (*at) {
        while (*at == ' ') ++at;
        if (!*at) break;
        size_t n = std::strcspn(at, " ");
        std::snprintf(word, sizeof word, "%.*s", static_cast<int>(n), at);
        at += n;
        char* colon = std::strchr(word, ':');
        double length = colon ? std::atof(colon + 1) : 1.0;
        if (colon) *colon = 0;
        if (word[0] != '-') {
            // A little life in the touch: notes on the beat a shade firmer.
            const double accent = std::fmod(beat, 1.0) < 0.01 ? 1.0 : 0.85;
            p.notes.push_back({instrument, beat, length * 0.95, KeyOf(word) + transpose, velocity * accent});
        }
        beat += length;
    }
}

// A chord: its notes from the bottom, as key names.
struct Chord {
    const char* bass;
    std::vector<const char*> tones;
};

// The pad holds the chord for the bar; the bass plays the root.
void AddPadBar(Piece& p, int bar, const Chord& c, double velocity) {
    const double beat = bar * p.beatsPerBar;
    for (const char* t : c.tones) p.notes.push_back({Pad, beat, p.beatsPerBar * 1.0, KeyOf(t), velocity});
}

void AddBassBar(Piece& p, int bar, const Chord& c, const char* rhythm, double velocity) {
    // rhythm: one character per half beat: 'R' root, 'F' fifth above, 'O' octave, '.' rest.
    const int root = KeyOf(c.bass);
    const size_t steps = std::strlen(rhythm);
    for (size_t i = 0; i < steps; ++i) {
        int key;
        switch (rhythm[i]) {
        case 'R':
            key = root;
            break;
        case 'F':
            key = root + 7;
            break;
        case 'O':
            key = root + 12;
            break;
        default:
            continue;
        }
        size_t held = 1;
        while (i + held < steps && rhythm[i + held] == '-') ++held;
        p.notes.push_back({Bass, bar * p.beatsPerBar + i * 0.5, held * 0.5 * 0.9, key, velocity});
    }
}

// Broken chords on the piano: `order` indexes the chord's tones per step of
// `step` beats ('.' rests), with a soft swell and fall in the touch.
void AddArpeggioBar(Piece& p, int bar, const Chord& c, const char* order, double step, double velocity) {
    const size_t steps = std::strlen(order);
    for (size_t i = 0; i < steps; ++i) {
        if (order[i] == '.') continue;
        const size_t tone = static_cast<size_t>(order[i] - '0') % c.tones.size();
        const double shape = 0.8 + 0.2 * std::sin(M_PI * i / steps);
        p.notes.push_back({Piano, bar * p.beatsPerBar + i * step, step * 1.8, KeyOf(c.tones[tone]), velocity * shape});
    }
}

// ---------------------------------------------------------------------------
// The four pieces
// ---------------------------------------------------------------------------

// The title: C major, unhurried, a bell tune and then the flute's answer.
Piece TitlePiece() {
    Piece p;
    p.bpm = 90;
    p.bars = 24;
    const Chord chords[8] = {
        {"C2", {"C4", "E4", "G4", "B4"}}, {"A1", {"C4", "E4", "G4", "A4"}}, {"F1", {"C4", "F4", "A4", "E5"}},
        {"G1", {"D4", "G4", "B4", "E5"}}, {"E2", {"B3", "E4", "G4", "D5"}}, {"A1", {"C4", "E4", "G4", "A4"}},
        {"D2", {"C4", "F4", "A4", "D5"}}, {"G1", {"C4", "F4", "G4", "D5"}},
    };
    for (int bar = 0; bar < p.bars; ++bar) {
        const Chord& c = chords[bar % 8];
        AddPadBar(p, bar, c, bar < 8 ? 0.8 : 1.0);
        AddBassBar(p, bar, c, bar < 4 ? "R-------" : "R---F-R-", 0.9);
        AddArpeggioBar(p, bar, c, bar % 2 ? "02132031" : "01230213", 0.5, bar < 8 ? 0.75 : 0.65);
    }
    const char* tune =
        "G4:1 C5:1 E5:1.5 D5:.5  C5:2 A4:2  A4:1 C5:1 F5:1.5 E5:.5  D5:3 -:1 "
        "B4:1 E5:1 G5:1.5 F5:.5  E5:2 C5:2  D5:1 F5:1 A5:1 G5:1  D5:2 -:2";
    const char* answer =
        "E5:3 D5:.5 C5:.5  C5:1 A4:1 C5:1 E5:1  F5:3 E5:.5 D5:.5  D5:2 G4:2 "
        "G5:2 E5:1 B4:1  C5:1.5 D5:.5 E5:2  F5:1 E5:1 D5:1 A4:1  B4:2 D5:2";
    AddLine(p, Bell, 8 * 4, tune, 0.9);
    AddLine(p, Flute, 16 * 4, answer, 0.9);
    return p;
}

// In a game, the early levels: F major, slow broken chords, a few bell notes.
Piece CalmPiece() {
    Piece p;
    p.bpm = 76;
    p.bars = 20;
    const Chord chords[8] = {
        {"F1", {"A3", "C4", "E4", "F4"}},   {"G1", {"Bb3", "D4", "F4", "A4"}}, {"A1", {"C4", "E4", "G4", "A4"}},
        {"Bb1", {"A3", "D4", "F4", "Bb4"}}, {"F1", {"A3", "C4", "E4", "G4"}},  {"D2", {"A3", "C4", "F4", "A4"}},
        {"G1", {"Bb3", "D4", "F4", "G4"}},  {"C2", {"Bb3", "C4", "F4", "G4"}},
    };
    for (int bar = 0; bar < p.bars; ++bar) {
        const Chord& c = chords[bar % 8];
        AddPadBar(p, bar, c, 0.9);
        AddBassBar(p, bar, c, "R-----F-", 0.8);
        AddArpeggioBar(p, bar, c, bar >= 16 ? "0213.2.1" : "0123.3.2", 0.5, 0.6);
    }
    const char* motifs =
        "-:2 C5:1 A4:1  G4:4  -:2 E5:1 C5:1  D5:4 "
        "-:2 C5:1 A4:1  F5:3 E5:1  D5:2 C5:2  C5:4";
    AddLine(p, Bell, 8 * 4, motifs, 0.75);
    // The last four bars, ending on the loop's last beat.
    AddLine(p, Bell, 16 * 4, "-:2 A5:1 G5:1  F5:4  -:2 D5:1 E5:1  C5:4", 0.6);
    return p;
}

// In a game, the later levels: A minor, a steady pulse with a soft kick and a
// brush, the flute carrying the tune.
Piece LivelyPiece() {
    Piece p;
    p.bpm = 96;
    p.bars = 24;
    const Chord chords[8] = {
        {"A1", {"C4", "E4", "G4", "B4"}}, {"F1", {"C4", "E4", "A4", "C5"}},  {"C2", {"C4", "E4", "G4", "D5"}},
        {"G1", {"B3", "D4", "G4", "D5"}}, {"D2", {"C4", "F4", "A4", "D5"}},  {"A1", {"C4", "E4", "A4", "E5"}},
        {"F1", {"C4", "F4", "A4", "E5"}}, {"E2", {"B3", "E4", "G#4", "D5"}},
    };
    for (int bar = 0; bar < p.bars; ++bar) {
        const Chord& c = chords[bar % 8];
        const double b = bar * 4.0;
        AddPadBar(p, bar, c, 0.7);
        AddBassBar(p, bar, c, bar < 4 ? "R---R---" : "R-.RF-R.", 0.9);
        AddArpeggioBar(p, bar, c, "01230321", 0.5, 0.55);
        if (bar >= 4) {
            p.notes.push_back({Kick, b, 0.5, 36, 1.0});
            p.notes.push_back({Kick, b + 2, 0.5, 36, 0.85});
            for (int i = 0; i < 4; ++i) p.notes.push_back({Brush, b + i + 0.5, 0.25, 60, i % 2 ? 1.0 : 0.7});
        }
    }
    const char* tune =
        "E5:1.5 D5:.5 C5:1 B4:1  A4:2 C5:2  G4:1.5 A4:.5 B4:1 D5:1  B4:4 "
        "A4:1 C5:1 F5:1.5 E5:.5  E5:2 C5:2  C5:1 A4:1 E5:1 C5:1  B4:3 -:1";
    const char* second =
        "A5:2 G5:1 E5:1  F5:2 E5:1 C5:1  E5:1.5 D5:.5 C5:1 D5:1  D5:4 "
        "F5:1.5 E5:.5 D5:1 A4:1  C5:2 E5:2  A4:1 C5:1 E5:1 D5:1  E5:4";
    AddLine(p, Flute, 8 * 4, tune, 0.9);
    AddLine(p, Flute, 16 * 4, second, 0.9);
    return p;
}

// The high scores and the end of a game: D major, slow, rolled chords.
Piece ScoresPiece() {
    Piece p;
    p.bpm = 70;
    p.bars = 18;
    const Chord chords[6] = {
        {"D2", {"A3", "D4", "F#4", "C#5"}}, {"B1", {"A3", "D4", "F#4", "B4"}}, {"G1", {"B3", "D4", "F#4", "A4"}},
        {"A1", {"C#4", "E4", "F#4", "B4"}}, {"E2", {"B3", "D4", "G4", "B4"}},  {"A1", {"C#4", "E4", "G4", "B4"}},
    };
    for (int bar = 0; bar < p.bars; ++bar) {
        const Chord& c = chords[bar % 6];
        AddPadBar(p, bar, c, 1.0);
        AddBassBar(p, bar, c, "R-------", 0.8);
        AddArpeggioBar(p, bar, c, "0123....", 0.25, 0.6);
        AddArpeggioBar(p, bar, c, bar % 2 ? "....2..1" : "....3..2", 0.5, 0.45);
    }
    AddLine(p, Bell, 6 * 4, "F#5:3 E5:1  D5:2 B4:2  D5:2 A4:2  B4:4  G4:2 B4:1 D5:1  E5:4", 0.8);
    AddLine(p, Flute, 12 * 4, "A4:2 B4:1 D5:1  F#5:4  E5:2 D5:1 B4:1  C#5:4  B4:1.5 D5:.5 E5:2  E5:4", 0.8);
    return p;
}

// Levels a rendered loop to `lufs`, its peak kept below `peakDb` (dBFS).
std::vector<int16_t> Level(const std::vector<double>& b, double lufs, double peakDb) {
    double peak = 0;
    for (double v : b) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(b.size());
    const auto render = [&](double gain) {
        for (size_t i = 0; i < b.size(); ++i)
            out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * gain, -1.0, 1.0) * 32767));
    };
    double gain = peak > 0 ? 0.25 / peak : 0;
    render(gain);
    const double ceiling = std::pow(10.0, peakDb / 20);
    for (int pass = 0; pass < 2 && gain > 0; ++pass) {
        gain *= std::pow(10.0, (lufs - LoudnessOfLoop(out, AssetMusicRate)) / 20.0);
        gain = std::min(gain, ceiling / peak);
        render(gain);
    }
    return out;
}

}  // namespace

std::vector<AssetMusic> ComposeMusic() {
    struct Recipe {
        const char* name;
        Piece (*compose)();
    };
    const Recipe recipes[AssetMusicCount] = {
        {"music-title.ogg", TitlePiece},
        {"music-calm.ogg", CalmPiece},
        {"music-lively.ogg", LivelyPiece},
        {"music-scores.ogg", ScoresPiece},
    };
    // The pieces are independent: each renders on a thread of its own.
    std::vector<AssetMusic> pieces(AssetMusicCount);
    std::vector<std::thread> workers;
    for (int i = 0; i < AssetMusicCount; ++i)
        workers.emplace_back([&pieces, &recipes, i] {
            std::vector<double> b = Perform(recipes[i].compose());
            Shape(b);
            pieces[i] = {recipes[i].name, Level(b, AssetMusicLufs, -6.0)};
        });
    for (std::thread& w : workers) w.join();
    return pieces;
}
