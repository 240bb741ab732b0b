#pragma once
// The caves below the ground. Which cells of the underground are open is a pure
// function of the world seed and the global position: a seeded fill inside cavern
// regions (a low-frequency noise; solid rock between them), smoothed by a few rounds
// of a cellular automaton computed over the chunk plus a margin as wide as the
// number of rounds, so the middle 30 x 30 comes out exactly as if the whole plane had
// been computed at once. Two neighbouring chunks therefore agree along their edge
// whatever order they are made in.
//
// On top of that, every ground tile that leads down (a cave entrance, stairs down)
// gets an opened patch below it with a way back up at its very cell, and the chunk's
// own generator (seeded from the world seeds and the coordinate) scatters what the
// caves hold: pools that never dry, mushrooms, moss, scrap, crystal, ore veins, now
// and then a cache or one of the hand-made rooms of "structures/caves.eid".
//
//     const Underground::OpenGrid open = Underground::OpenCells(seed, {500, 500});
//     if (open[x][y]) ...   // the cell (x, y) of chunk (500, 500) is cave floor

#include <array>
#include <cstdint>
#include <vector>

#include "map/chunk.h"

namespace Underground {

// Rounds of smoothing, and the margin computed around a chunk (one cell per round).
constexpr int32_t kRounds = 4;
constexpr int32_t kMargin = kRounds;
// Cells a landing patch opens at least (its disc alone), so every way down meets a
// cave of that size.
constexpr int32_t kLandingCells = 60;

// One flag per cell of a chunk, [x][y]: true where the cave is open.
using OpenGrid = std::array<std::array<bool, kChunkSize>, kChunkSize>;

// The open cells of the chunk at `chunk` under the world seed (WorldSeed in
// map/chunk_seed.h).
OpenGrid OpenCells(uint64_t seed, ChunkCoord chunk);
// The open cells of any rectangle of the plane, first global cell (gx, gy), `rows`
// by `columns`, computed in one piece with its own margin: [row][column]. Tests
// compare chunks made one by one with it.
std::vector<std::vector<bool>> OpenCellsOver(uint64_t seed, int64_t gx, int64_t gy, int32_t rows,
                                             int32_t columns);
// True when the cave at a global cell holds a pool of water that never dries (where
// the cell is open).
bool PoolAt(uint64_t seed, int64_t gx, int64_t gy);
// The cells a landing under `at` opens: a disc of at least kLandingCells cells
// around a centre kept far enough from the chunk's edges to fit, and the straight
// way from that centre to `at`. All inside 0..29.
std::vector<LocalPos> LandingPatch(LocalPos at);

} // namespace Underground
