#pragma once
#include <functional>

// A source of raw random numbers in the manner of rand(): callers take the value
// modulo n. The game draws from the process-wide generator; tests pass a fixed
// sequence to reach exact outcomes.
using RandomDraw = std::function<int()>;

// The process-wide generator (seeded once by the engine).
int StdRandom();

// The remainder of value / n in 0..n-1, also for negative values (a draw source that
// returns negative numbers, a position left of a chunk).
inline int PositiveMod(int value, int n) {
    return ((value % n) + n) % n;
}
