// Loudness after ITU-R BS.1770: the K-weighting filter, the gated loudness of a
// loop, and the loudness of a short sound over its active part.
#include <algorithm>
#include <cmath>

#include "assetgen/assetgen.h"

namespace {

// The two K-weighting stages (a high shelf of about +4 dB above 1.5 kHz, then a
// high-pass at 38 Hz) designed for the given rate, as the recommendation's
// 48 kHz coefficients are made.
std::vector<double> KWeighted(const std::vector<int16_t>& samples, int rate) {
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444, q = 0.5003270373238773;
    k = std::tan(M_PI * f0 / rate);
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    std::vector<double> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = highPass.Run(shelf.Run(samples[i] / 32768.0));
    return out;
}

double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -100.0; }

// Mean squares of blocks of `block` samples taken every `hop` samples.
std::vector<double> BlockPowers(const std::vector<double>& w, size_t block, size_t hop) {
    std::vector<double> powers;
    for (size_t at = 0; at + block <= w.size(); at += hop) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i) sum += w[i] * w[i];
        powers.push_back(sum / block);
    }
    if (powers.empty() && !w.empty()) {
        double sum = 0;
        for (double v : w) sum += v * v;
        powers.push_back(sum / w.size());
    }
    return powers;
}

double GatedMean(const std::vector<double>& powers, double gateLufs) {
    double sum = 0;
    size_t n = 0;
    for (double p : powers)
        if (Lufs(p) > gateLufs) sum += p, ++n;
    return n ? sum / n : 0.0;
}

}  // namespace

double LoudnessOfLoop(const std::vector<int16_t>& samples, int rate) {
    // 400 ms blocks overlapping by three quarters, gated at -70 LUFS and then
    // at 10 LU below the loudness of what passed.
    const std::vector<double> powers = BlockPowers(KWeighted(samples, rate), rate * 4 / 10, rate / 10);
    const double ungated = Lufs(GatedMean(powers, -70.0));
    return Lufs(GatedMean(powers, std::max(-70.0, ungated - 10.0)));
}

double LoudnessOfSound(const std::vector<int16_t>& samples, int rate) {
    // An effect is shorter than one 400 ms block: its active part is its
    // 10 ms blocks no more than 20 dB below its loudest one.
    const std::vector<double> powers = BlockPowers(KWeighted(samples, rate), rate / 100, rate / 100);
    double loudest = 0;
    for (double p : powers) loudest = std::max(loudest, p);
    return Lufs(GatedMean(powers, Lufs(loudest) - 20.0));
}
