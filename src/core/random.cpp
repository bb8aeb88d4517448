// Random numbers: the Marsaglia-Zaman universal generator in single precision, and the math helpers.
#include "core/random.h"

#include <cstdint>

#include "core/platform_services.h"

namespace {

struct RngStore {
    Rng current;
};

// Seeded with 1 on first use, so the generator is ready even for code that
// runs during static initialisation.
RngStore& Store() {
    static RngStore store = [] {
        RngStore s{};
        RngSeed(&s.current, 1);
        return s;
    }();
    return store;
}

}  // namespace

void RngSeed(Rng* rng, int32_t seed) {
    // Reduce the seed to 0..32000.
    int64_t s = seed;
    if (s < 0) s += (static_cast<uint32_t>(-1 - s) / 32000u + 1u) * int64_t{32000};
    if (s > 32000) s -= (static_cast<uint32_t>(s - 32001) / 32000u + 1u) * int64_t{32000};
    const int32_t ij = static_cast<int32_t>(s);
    RngSeedPair(rng, ij, 32000 - ij);
}

void RngSeedPair(Rng* rng, int32_t ij, int32_t kl) {
    // RngSeed passes ij and kl up to 32000; the two-number form keeps to its
    // own ranges. Either way every index below stays within 1..179.
    if (ij < 0 || ij > 32000) ij = static_cast<int32_t>(static_cast<uint32_t>(ij) % uint32_t{RngSeedIjCount});
    if (kl < 0 || kl > 32000) kl = static_cast<int32_t>(static_cast<uint32_t>(kl) % uint32_t{RngSeedKlCount});
    int32_t i = (ij / 177) % 177 + 2;
    int32_t j = ij % 177 + 2;
    int32_t k = (kl / 169) % 178 + 1;
    int32_t l = kl % 169;
    for (float& entry : rng->u) {
        float sum = 0.0f;
        float t = 0.5f;
        for (int bit = 0; bit < 24; ++bit) {
            int32_t m = (((i * j) % 179) * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32) sum += t;
            t *= 0.5f;
        }
        entry = sum;
    }
    rng->c = 362436.0f / 16777216.0f;
    rng->cd = 7654321.0f / 16777216.0f;
    rng->cm = 16777213.0f / 16777216.0f;
    rng->i97 = 96;
    rng->j97 = 32;
}

float RngNext(Rng* rng) {
    // The wraps are written as adds of 0 or 1 (and 0 or cm) so that they
    // compile without branches: the signs are random, so branches would be
    // mispredicted half the time. Adding 0.0f leaves every value unchanged
    // (no difference here is ever -0.0f), so the results are those of the
    // plain "if below 0, add" form, bit for bit.
    float uni = rng->u[rng->i97] - rng->u[rng->j97];
    uni += uni < 0.0f ? 1.0f : 0.0f;
    rng->u[rng->i97] = uni;
    rng->i97 = rng->i97 == 0 ? 96 : rng->i97 - 1;
    rng->j97 = rng->j97 == 0 ? 96 : rng->j97 - 1;
    float c = rng->c - rng->cd;
    c += c < 0.0f ? rng->cm : 0.0f;
    rng->c = c;
    uni -= c;
    uni += uni < 0.0f ? 1.0f : 0.0f;
    return uni;
}

Rng RngSeededPair(int32_t ij, int32_t kl) {
    Rng rng;
    RngSeedPair(&rng, ij, kl);
    return rng;
}

bool RngStateValid(const Rng& rng) {
    auto unit = [](float v) { return v >= 0.0f && v < 1.0f; };  // false for a NaN
    for (float v : rng.u)
        if (!unit(v)) return false;
    if (!unit(rng.c) || rng.cd != 7654321.0f / 16777216.0f || rng.cm != 16777213.0f / 16777216.0f) return false;
    if (rng.i97 < 0 || rng.i97 > 96 || rng.j97 < 0 || rng.j97 > 96) return false;
    return (rng.i97 - rng.j97 + 97) % 97 == 64;
}

Rng* RngCurrent() { return &Store().current; }

void Seed(int32_t seed) { RngSeed(&Store().current, seed); }

float NextUniform() { return RngNext(&Store().current); }

int32_t RandomRange(int32_t low, int32_t high) { return RngRange(&Store().current, low, high); }

uint32_t RandomBelow(uint32_t n) { return RngBelow(&Store().current, n); }

int32_t RngRange(Rng* rng, int32_t low, int32_t high) {
    // Each step is its own statement so that no compiler fuses the multiply
    // and the add: the deals depend on these exact single-precision results.
    float span = static_cast<float>(int64_t{high} - int64_t{low});
    span = span + 1.0f;
    float scaled = RngNext(rng) * span;
    float value = scaled + static_cast<float>(low);
    if (value > static_cast<float>(high)) return high;
    // float(high) rounds up to 2^31 for a high within 64 of the largest int,
    // and 2^31 itself does not convert: it can only stand for high.
    if (value >= 2147483648.0f) return high;
    return static_cast<int32_t>(value);
}

uint32_t RngBelow(Rng* rng, uint32_t n) {
    float value = RngNext(rng) * static_cast<float>(n);
    if (n == 0) return 0;
    // float(n) may round above n for large n; keep the result below n.
    if (value >= 4294967296.0f) return n - 1;
    uint32_t result = static_cast<uint32_t>(value);
    return result >= n ? n - 1 : result;
}

int32_t MaxOf(int32_t a, int32_t b) { return b > a ? b : a; }

int32_t MinOf(int32_t a, int32_t b) { return b < a ? b : a; }

int32_t AbsOf(int32_t a) { return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a; }

int32_t Clamp(int32_t x, int32_t low, int32_t high) {
    if (x > high) return high;
    if (x < low) return low;
    return x;
}

float Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int64_t dx = int64_t{x1} - x2;
    int64_t dy = int64_t{y1} - y2;
    return static_cast<float>(Platform().SquareRoot(static_cast<double>(dx * dx + dy * dy)));
}

int32_t FastDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int64_t sx = int64_t{x1} - x2;
    int64_t sy = int64_t{y1} - y2;
    uint32_t dx = static_cast<uint32_t>(sx < 0 ? -sx : sx);
    uint32_t dy = static_cast<uint32_t>(sy < 0 ? -sy : sy);
    uint32_t mx = dx > dy ? dx : dy;
    uint32_t mn = dx > dy ? dy : dx;
    mn = mn + (mn >> 1);
    return static_cast<int32_t>(mx - (mx >> 7) - (mx >> 5) + (mn >> 6) + (mn >> 2));
}
