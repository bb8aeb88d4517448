// The game's thirteen sound effects, synthesized as one family: soft glassy
// bells and blips with gentle attacks, a little filtered noise for the
// swishes and the blast, all levelled to the same short-term loudness.
#include "assetgen/assetgen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SynthRate = AssetSampleRate;
constexpr double SynthTau = 6.283185307179586;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * SynthRate + 0.5), 0.0); }

// Attack-decay envelope: a short raised-cosine attack, then exponential decay.
double Envelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
    return std::exp(-(t - attack) / decay);
}

// A glassy bell: a sine with two quieter, faster-fading overtones.
void AddBell(Buffer& b, double start, double freq, double amp, double decay, double attack = 0.004) {
    size_t from = static_cast<size_t>(start * SynthRate);
    const double partial[3][3] = {{1.0, 1.0, 1.0}, {2.0, 0.28, 0.45}, {3.01, 0.10, 0.25}};
    for (size_t i = from; i < b.size(); ++i) {
        double t = (i - from) / SynthRate;
        double v = 0;
        for (auto& p : partial) v += p[1] * std::sin(SynthTau * freq * p[0] * t) * Envelope(t, attack, decay * p[2]);
        b[i] += amp * v;
    }
}

// A sine whose pitch glides exponentially from f0 to f1 over its length.
void AddGlide(Buffer& b, double start, double length, double f0, double f1, double amp, double attack, double decay,
              double overtone = 0.0) {
    size_t from = static_cast<size_t>(start * SynthRate);
    size_t to = std::min(b.size(), from + static_cast<size_t>(length * SynthRate));
    double phase = 0;
    for (size_t i = from; i < to; ++i) {
        double t = (i - from) / SynthRate;
        double f = f0 * std::pow(f1 / f0, t / length);
        phase += SynthTau * f / SynthRate;
        double fade = std::min(1.0, (to - i) / (0.006 * SynthRate));  // no click at the end
        double v = std::sin(phase) + overtone * std::sin(3 * phase);
        b[i] += amp * v * Envelope(t, attack, decay) * fade;
    }
}

// Noise through a one-pole low-pass whose cutoff moves from c0 to c1 (Hz).
void AddNoise(Buffer& b, double start, double length, double c0, double c1, double amp, double attack, double decay,
              uint32_t seed) {
    AssetRandom rng{seed};
    size_t from = static_cast<size_t>(start * SynthRate);
    size_t to = std::min(b.size(), from + static_cast<size_t>(length * SynthRate));
    double lp = 0, lp2 = 0;
    for (size_t i = from; i < to; ++i) {
        double t = (i - from) / SynthRate;
        double cutoff = c0 * std::pow(c1 / c0, t / length);
        double k = 1.0 - std::exp(-SynthTau * cutoff / SynthRate);
        double white = RandomUnit(rng) * 2 - 1;
        lp += k * (white - lp);
        lp2 += k * (lp - lp2);
        double fade = std::min(1.0, (to - i) / (0.01 * SynthRate));
        b[i] += amp * lp2 * Envelope(t, attack, decay) * fade;
    }
}

// Levels a sound to AssetEffectLufs over its active part (so that every
// effect is as loud as every other, however short or bright), keeps the peak
// below full scale, and fades the last 3 ms.
std::vector<int16_t> Finish(Buffer b) {
    // Remove any DC offset with a gentle high-pass.
    double prevIn = 0, prevOut = 0;
    double peak = 0;
    for (double& v : b) {
        double out = v - prevIn + 0.995 * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
        peak = std::max(peak, std::fabs(v));
    }
    std::vector<int16_t> out(b.size());
    const size_t tail = static_cast<size_t>(0.003 * SynthRate);
    const auto render = [&](double gain) {
        for (size_t i = 0; i < b.size(); ++i) {
            double v = b[i] * gain;
            if (i + tail > b.size()) v *= static_cast<double>(b.size() - i) / tail;
            out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
    };
    const double maxPeak = 0.89;
    double gain = peak > 0 ? 0.5 / peak : 0;
    render(gain);
    // Loudness scales with the gain, so one measurement sets it; the second
    // pass only corrects the rounding of the first.
    for (int pass = 0; pass < 2 && gain > 0; ++pass) {
        gain *= std::pow(10.0, (AssetEffectLufs - LoudnessOfSound(out, AssetSampleRate)) / 20.0);
        gain = std::min(gain, maxPeak / peak);
        render(gain);
    }
    return out;
}

// Line removed: a quick rising three-note bell arpeggio with a soft shimmer.
Buffer Remove() {
    Buffer b = Silence(0.5);
    const double notes[3] = {1046.5, 1318.5, 1568.0};
    for (int i = 0; i < 3; ++i) AddBell(b, 0.055 * i, notes[i], 0.5, 0.12);
    AddBell(b, 0.165, 2093.0, 0.25, 0.09);
    AddNoise(b, 0.0, 0.35, 6000, 9000, 0.05, 0.01, 0.08, 11);
    return b;
}

// A new shape appears in a dispenser: a soft upward blip.
Buffer Appear() {
    Buffer b = Silence(0.18);
    AddGlide(b, 0.0, 0.18, 620, 930, 0.6, 0.006, 0.05, 0.08);
    return b;
}

// The carried shape turns: a light wooden tick.
Buffer Rotate() {
    Buffer b = Silence(0.07);
    AddBell(b, 0.0, 1760, 0.5, 0.018, 0.001);
    AddNoise(b, 0.0, 0.03, 3000, 1500, 0.2, 0.001, 0.008, 21);
    return b;
}

// A shape is set into the grid: a soft, low knock.
Buffer Place() {
    Buffer b = Silence(0.16);
    AddGlide(b, 0.0, 0.16, 330, 210, 0.7, 0.002, 0.035, 0.15);
    AddBell(b, 0.0, 660, 0.15, 0.02, 0.001);
    AddNoise(b, 0.0, 0.03, 1800, 600, 0.25, 0.001, 0.01, 31);
    return b;
}

// Not allowed: two muted falling notes.
Buffer Bad() {
    Buffer b = Silence(0.3);
    AddGlide(b, 0.0, 0.13, 330, 320, 0.5, 0.005, 0.06, 0.3);
    AddGlide(b, 0.12, 0.18, 247, 235, 0.5, 0.005, 0.07, 0.3);
    return b;
}

// Time ran out and a blocker is due: a slow falling "oh-oh" glide.
Buffer Oops() {
    Buffer b = Silence(0.48);
    AddGlide(b, 0.0, 0.2, 520, 480, 0.45, 0.01, 0.12, 0.2);
    AddGlide(b, 0.18, 0.3, 400, 280, 0.5, 0.01, 0.14, 0.2);
    return b;
}

// A shape is picked up: a short bright upward blip.
Buffer Pick() {
    Buffer b = Silence(0.1);
    AddGlide(b, 0.0, 0.1, 760, 1180, 0.6, 0.003, 0.03, 0.05);
    return b;
}

// Swap: an airy swish with a faint tone.
Buffer Swap() {
    Buffer b = Silence(0.17);
    AddNoise(b, 0.0, 0.17, 900, 5200, 0.9, 0.04, 0.06, 41);
    AddGlide(b, 0.0, 0.17, 500, 800, 0.12, 0.03, 0.06);
    return b;
}

// A blocker drops onto the grid: a heavy, round thump.
Buffer Drop() {
    Buffer b = Silence(0.32);
    AddGlide(b, 0.0, 0.32, 140, 55, 0.9, 0.003, 0.09, 0.1);
    AddNoise(b, 0.0, 0.12, 1200, 200, 0.45, 0.002, 0.03, 51);
    AddBell(b, 0.0, 280, 0.1, 0.05, 0.002);
    return b;
}

// A bomb blast: a deep boom under a noise burst that darkens as it fades.
// Kept under one second: the device counts whole seconds, and a sound of a
// full second would hold off every sound for that second after a blast.
Buffer Explode() {
    Buffer b = Silence(0.95);
    AddGlide(b, 0.0, 0.95, 90, 38, 0.9, 0.004, 0.25, 0.05);
    AddNoise(b, 0.0, 0.95, 5000, 250, 1.3, 0.003, 0.22, 61);
    AddNoise(b, 0.0, 0.3, 9000, 2000, 0.3, 0.001, 0.05, 62);
    return b;
}

// A great moment (a name entered, many lines at once): a rising sparkling chord.
Buffer BlockClear() {
    Buffer b = Silence(0.9);
    const double notes[5] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
    for (int i = 0; i < 5; ++i) AddBell(b, 0.06 * i, notes[i], 0.32, 0.28);
    for (int i = 0; i < 4; ++i) AddBell(b, 0.35 + 0.05 * i, 2093.0 * (i % 2 ? 1.26 : 1.0), 0.08, 0.08);
    return b;
}

// A menu choice: a two-note chime up a fourth.
Buffer Menu() {
    Buffer b = Silence(0.24);
    AddBell(b, 0.0, 784.0, 0.45, 0.06);
    AddBell(b, 0.06, 1046.5, 0.5, 0.08);
    return b;
}

// A button press: a tiny clean click.
Buffer Click() {
    Buffer b = Silence(0.045);
    AddBell(b, 0.0, 2350, 0.5, 0.008, 0.0008);
    AddNoise(b, 0.0, 0.015, 5000, 3000, 0.15, 0.0005, 0.003, 71);
    return b;
}

}  // namespace

std::vector<AssetSound> SynthesizeSounds() {
    struct Recipe {
        const char* name;
        Buffer (*make)();
        bool adpcm;
    };
    const Recipe recipes[13] = {
        {"remove.wav", Remove, true},
        {"appear.wav", Appear, false},
        {"rotate.wav", Rotate, false},
        {"place.wav", Place, false},
        {"bad.wav", Bad, false},
        {"oops.wav", Oops, true},
        {"pick.wav", Pick, false},
        {"swap.wav", Swap, false},
        {"drop.wav", Drop, false},
        {"explode.wav", Explode, true},
        {"blockclear.wav", BlockClear, true},
        {"menu.wav", Menu, false},
        {"click.wav", Click, false},
    };
    std::vector<AssetSound> sounds;
    for (const Recipe& r : recipes) sounds.push_back({r.name, Finish(r.make()), r.adpcm});
    return sounds;
}
