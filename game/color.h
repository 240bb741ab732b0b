#pragma once
#include <array>

// Colours are floats in 0..1: three components (r, g, b), or four with alpha where
// the interface needs it. Arrays keep the components contiguous so a timed colour
// change can animate them in place.
using Rgb = std::array<float, 3>;
using Rgba = std::array<float, 4>;
