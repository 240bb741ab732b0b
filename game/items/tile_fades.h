#pragma once
// Colour fades of cells counted in steps of game time: a dried puddle's colour goes
// back to the ground's over kTileFadeSteps steps. The world runs one step of every fade
// with each of its own steps, so a fade reaches the same colour after the same steps
// whatever the frame rate, and the colour a chunk file writes is the one the game's
// steps made. Each fade writes into three floats it does not own: whoever owns them
// stops the fade before they go (see ColorTweenGuard).

#include <cstdint>

#include "color.h"

// Steps a cell's colour fade takes (half a second of game time).
constexpr int32_t kTileFadeSteps = 10;

namespace TileFades {
// Fades the three floats at `rgb` from what they hold now to `end`, one equal share
// each step, reaching `end` exactly at the last. A fade already running on `rgb` is
// replaced.
void Start(float* rgb, const Rgb& end, int32_t steps = kTileFadeSteps);
// Ends the fade on `rgb`, if one runs, where it stands.
void Stop(const float* rgb);
// One step of every running fade; a finished fade is dropped.
void Step();
// True while any fade runs (the view then changes with each step).
bool Running();
} // namespace TileFades
