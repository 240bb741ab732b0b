#pragma once
// Liquid codes shared by tiles (what lies on them), items (what they hold or are
// covered in) and the player's body (what covers it), with their names and colours.

#include <string>

#include "color.h"
#include "random.h"

namespace LiquidKind {
constexpr int Strange = -1;
constexpr int Nothing = 0;
constexpr int Water = 1;
constexpr int Blood = 2;
constexpr int Fire = 3;
constexpr int Guts = 4;
constexpr int Mud = 5;
constexpr int Snow = 6;
} // namespace LiquidKind

// "Water", "Blood", ...; the empty text for Nothing and unknown codes.
std::string LiquidName(int liquid);
// The adjective for something covered in the liquid ("Wet", "Bloody", ...); empty
// for Nothing and unknown codes.
std::string CoveringName(int liquid);
// Display colour of the liquid. Fire flickers and Strange shifts between primaries,
// so both draw a random number at each call (from the cosmetic generator: a look).
Rgba LiquidColor(int liquid, const RandomDraw& draw = CosmeticRandom);
// The fire flicker: orange to yellow, chosen anew at each call.
Rgba FireColor(const RandomDraw& draw = CosmeticRandom);
