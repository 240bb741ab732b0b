#pragma once
#include <functional>

// A source of raw random numbers in the manner of rand(): callers take the value
// modulo n. The game draws from the process-wide generator; tests pass a fixed
// sequence to reach exact outcomes.
using RandomDraw = std::function<int()>;

// The process-wide generator (seeded once by the engine).
int StdRandom();
