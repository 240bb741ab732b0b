/*
 * Forwards one-shot and track playback to the engine singleton; the last argument selects looping.
 */
#include "sound.h"

#include "tembrix/core/engine.h"

void PlaySoundOnce(const std::string& path) {
    Engine::Instance().PlaySound(path, "null", false);
}

void PlayTrack(const std::string& path, const std::string& trackName) {
    Engine::Instance().PlaySound(path, trackName, true);
}
