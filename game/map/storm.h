#pragma once
// The storm: it begins at the seventh dawn and lasts one whole day (dawn to dawn),
// counted down tick by tick and saved, so a game loaded in the middle of it ends it
// on time. While it lasts the weather stays Thunder, daytime is dark and the view's
// vignette is tightened; the outdoors soaks the player every tick (a waterproof
// shirt keeps them dry), and lightning now and then strikes a few cells from a
// player standing outdoors, setting the ground there alight. Indoors (under a
// roof) the player is safe from both.
//
//     if (clock.StormActive()) StepStorm(world, player); // once a tick, before the body

#include <cstdint>

#include "map/chunk.h"

class World;
struct Player;

// One strike in this many lands near a player who stands outdoors.
constexpr int32_t kNearStrikeOneIn = 3;
// A strike near the player lands this many cells away on each axis, at most, and
// at least two cells away on one of them (never on the player or beside them).
constexpr int32_t kNearStrikeReach = 3;

// The seventh dawn: the storm begins for a day, with its log line and the fades of
// the vignette.
void BeginStorm(World& world);
// One tick of a storm that has begun: one tick less to go (the storm ends when none
// are left) and the player soaked outdoors.
void StepStorm(World& world, Player& player);
// The storm ends: clear weather, a fresh weather countdown, the vignette and the
// sky's colour fade back, and the log says so.
void EndStorm(World& world);
// During the storm, with the player outdoors on the ground level, one strike in
// kNearStrikeOneIn lands near them: true with the target cell set (drawing its
// offsets). False, drawing nothing more, outside the storm or indoors.
bool StormStrikesNearPlayer(World& world, LocalPos& target);
