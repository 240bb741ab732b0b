#include "noise/noise.h"

#include <array>
#include <cmath>

namespace {

// Mixes a lattice point and the seed into 32 well-spread bits.
inline uint32_t HashPoint(int32_t seed, int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h ^ (h >> 16)) * 0x7FEB352Du;
    h = (h ^ (h >> 15)) * 0x846CA68Bu;
    return h ^ (h >> 16);
}

// 24 unit gradients, evenly spread and none along an axis.
struct GradientTable {
    std::array<double, 48> xy{};
    GradientTable() {
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < 24; ++k) {
            const double angle = (k + 0.5) * (2.0 * pi / 24.0);
            xy[2 * k] = std::cos(angle);
            xy[2 * k + 1] = std::sin(angle);
        }
    }
};
const GradientTable kGradients;

// Contribution of one simplex corner at offset (dx, dy) from the sample.
inline double Corner(int32_t seed, int32_t i, int32_t j, double dx, double dy) {
    const double a = 0.5 - dx * dx - dy * dy;
    if (a <= 0.0) return 0.0;
    const uint32_t g = (HashPoint(seed, i, j) % 24u) * 2u;
    const double a2 = a * a;
    return a2 * a2 * (kGradients.xy[g] * dx + kGradients.xy[g + 1] * dy);
}

// Catmull-Rom style cubic through b (t = 0) and c (t = 1), shaped by a and d.
inline double Cubic(double a, double b, double c, double d, double t) {
    const double p = (d - c) - (a - b);
    return t * t * t * p + t * t * ((a - b) - p) + t * (c - a) + b;
}

// Lattice value in -1..1.
inline double LatticeValue(int32_t seed, int32_t x, int32_t y) {
    return static_cast<double>(HashPoint(seed, x, y) & 0xFFFFFFu) / 8388607.5 - 1.0;
}

inline int32_t FloorToInt(double v) {
    const double f = std::floor(v);
    return static_cast<int32_t>(f);
}

float SingleLayer(NoiseType type, int32_t seed, double x, double y) {
    return type == NoiseType::ValueCubic ? ValueCubicAt(seed, x, y) : OpenSimplex2At(seed, x, y);
}

} // namespace

float OpenSimplex2At(int32_t seed, double x, double y) {
    // Skew so that the triangular lattice becomes the square grid: F2 = (sqrt(3) - 1) / 2.
    const double F2 = 0.36602540378443864676;
    const double G2 = 0.21132486540518711775; // (3 - sqrt(3)) / 6, the unskew
    const double s = (x + y) * F2;
    const double xs = x + s;
    const double ys = y + s;

    const int32_t i = FloorToInt(xs);
    const int32_t j = FloorToInt(ys);
    const double xi = xs - i;
    const double yi = ys - j;
    const double t = (xi + yi) * G2;
    const double x0 = xi - t;
    const double y0 = yi - t;

    double n = Corner(seed, i, j, x0, y0);
    if (x0 > y0)
        n += Corner(seed, i + 1, j, x0 - 1.0 + G2, y0 + G2);
    else
        n += Corner(seed, i, j + 1, x0 + G2, y0 - 1.0 + G2);
    n += Corner(seed, i + 1, j + 1, x0 - 1.0 + 2.0 * G2, y0 - 1.0 + 2.0 * G2);

    // Largest possible sum of three corners with unit gradients is 1 / 99.8368...
    return static_cast<float>(n * 99.83685446303647);
}

namespace {

// The 4 x 4 lattice values around one lattice cell. Terrain samples a slow field at
// every cell of a chunk, so consecutive samples nearly always share their lattice
// cell; each thread keeps the last few blocks it used.
struct LatticeBlock {
    int32_t seed = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    bool valid = false;
    double v[4][4];
};

const LatticeBlock& BlockAround(int32_t seed, int32_t x1, int32_t y1) {
    thread_local LatticeBlock blocks[4];
    thread_local unsigned next = 0;
    for (const LatticeBlock& b : blocks)
        if (b.valid && b.seed == seed && b.x1 == x1 && b.y1 == y1) return b;
    LatticeBlock& b = blocks[next++ % 4];
    b.seed = seed;
    b.x1 = x1;
    b.y1 = y1;
    b.valid = true;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) b.v[r][c] = LatticeValue(seed, x1 - 1 + c, y1 - 1 + r);
    return b;
}

} // namespace

float ValueCubicAt(int32_t seed, double x, double y) {
    const int32_t x1 = FloorToInt(x);
    const int32_t y1 = FloorToInt(y);
    const double tx = x - x1;
    const double ty = y - y1;

    const LatticeBlock& block = BlockAround(seed, x1, y1);
    double rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] = Cubic(block.v[r][0], block.v[r][1], block.v[r][2], block.v[r][3], tx);
    // The cubic overshoots its points by at most half on each axis: 1.5 x 1.5.
    return static_cast<float>(Cubic(rows[0], rows[1], rows[2], rows[3], ty) / 2.25);
}

float NoiseGenerator::GetNoise(double x, double y) const {
    x *= frequency;
    y *= frequency;
    if (fractalType == FractalType::None || octaves <= 1) return SingleLayer(noiseType, seed, x, y);

    // Fractal Brownian motion: each octave on its own seed, the sum scaled back by the
    // total weight so the result stays in -1..1.
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    const int32_t layers = octaves > 16 ? 16 : octaves;
    for (int32_t o = 0; o < layers; ++o) {
        sum += SingleLayer(noiseType, seed + o, x, y) * amplitude;
        total += std::fabs(amplitude);
        x *= lacunarity;
        y *= lacunarity;
        amplitude *= gain;
    }
    return total > 0.0 ? static_cast<float>(sum / total) : 0.0f;
}
