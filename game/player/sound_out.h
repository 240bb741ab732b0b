#pragma once
// Where the rules send the sounds they make: files played once, and the interface
// sounds looked up by name. The game plays them through the engine; tests record them.

#include <functional>
#include <string>

#include "settings.h"

struct SoundOut {
    SoundRegistry registry = MakeSoundRegistry();
    // Plays one file once; null plays it through the engine.
    std::function<void(const std::string&)> play;

    // Plays the file at `path` once.
    void File(const std::string& path) const;
    // Plays the interface sound registered under `name`; an unknown name plays nothing.
    void Named(const std::string& name) const;
};
