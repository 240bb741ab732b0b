#pragma once
// Smooth 2D noise for terrain: OpenSimplex2 (simplex noise on a lattice skewed along
// the x = y diagonal) and value noise with cubic interpolation. A generator is a
// plain record of settings; the same settings always give the same field.

#include <cstdint>

enum class NoiseType { OpenSimplex2, ValueCubic };
// None samples one layer; FBm adds `octaves` layers, each at `lacunarity` times the
// frequency and `gain` times the weight of the one before, scaled back to -1..1.
enum class FractalType { None, FBm };

struct NoiseGenerator {
    int32_t seed = 1337;
    float frequency = 0.01f;
    NoiseType noiseType = NoiseType::OpenSimplex2;
    FractalType fractalType = FractalType::None;
    int32_t octaves = 3;
    float lacunarity = 2.0f;
    float gain = 0.5f;

    void SetSeed(int32_t value) { seed = value; }
    void SetFrequency(float value) { frequency = value; }
    void SetNoiseType(NoiseType value) { noiseType = value; }
    void SetFractalType(FractalType value) { fractalType = value; }
    void SetFractalOctaves(int32_t value) { octaves = value; }
    void SetFractalLacunarity(float value) { lacunarity = value; }
    void SetFractalGain(float value) { gain = value; }

    // The field at (x, y), which is first multiplied by the frequency. Values lie in
    // -1..1 (OpenSimplex2 reaches close to the ends, value-cubic stays nearer 0).
    float GetNoise(double x, double y) const;
};

// Single layers at lattice coordinates (frequency already applied), for tests and tools.
float OpenSimplex2At(int32_t seed, double x, double y);
float ValueCubicAt(int32_t seed, double x, double y);
