#pragma once
// Included before every source of the game library (see CMakeLists.txt), kept out of
// game/ itself because it is part of the build, not of the game. The world is a
// simulation: it draws only from the game generator (random.h) and reads no clock, so
// the names that would let it do otherwise are poisoned here and any use of them in
// game code fails to compile. Timing lines for the log go through the engine's
// tembrix::Stopwatch; dates shown to the player are the interface's to read.
//
// The standard headers that declare these names are included first, so their own
// declarations are read before the names are poisoned.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <GLFW/glfw3.h> // names a parameter "time"

#include "tembrix/core/stopwatch.h"

#pragma GCC poison rand srand time random_device system_clock steady_clock high_resolution_clock
