#pragma once
// A stopwatch for the engine log's timing lines ("Save complete in 12.3ms."): the
// engine owns the clock, so game code that reports how long its disk work took never
// reads one itself. Nothing that decides what the world does may read it.
//
//     const tembrix::Stopwatch watch;
//     WriteEverything();
//     LOG("Done in " + std::to_string(watch.Ms()) + "ms.", kLogGreen);

#include <chrono>

namespace tembrix {

class Stopwatch {
public:
    // Milliseconds since the stopwatch was made.
    double Ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         started)
            .count();
    }

private:
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

} // namespace tembrix
