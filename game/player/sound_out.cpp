/*
 * Named sounds become a file path through the registry, then take File's route: hook or engine.
 */
#include "player/sound_out.h"

#include "sound.h"

void SoundOut::File(const std::string& path) const {
    if (play)
        play(path);
    else
        PlaySoundOnce(path);
}

void SoundOut::Named(const std::string& name) const {
    const auto it = registry.find(name);
    if (it != registry.end()) File(it->second);
}
