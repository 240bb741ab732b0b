#pragma once
#include <string>

// Plays a file once through the engine (track name "null", no looping).
void PlaySoundOnce(const std::string& path);
// Plays a file as a looping track under `trackName` (replacing a track of that name).
void PlayTrack(const std::string& path, const std::string& trackName);
