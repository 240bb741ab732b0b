#pragma once
// The player-facing settings stored with each saved game.

#include <cstdint>

#include "key_actions.h"

struct PlayerSettings {
    float uiFontSize = 16.0f;    // glyph font size
    float sfxSound = 1.0f;       // sound-effect volume (the engine's master volume at start)
    float musicSound = 1.0f;     // music volume
    int32_t ySep = 4;            // extra pixels between glyph columns
    int32_t xDist = 15;          // view half-height
    int32_t yDist = 15;          // view half-width
    bool keyRepeat = true;       // a held direction key keeps walking
    int32_t autosaveMinutes = 5; // minutes of play between autosaves: 0 (off), 2, 5 or 10
    KeyBindings keys;            // the key of each play action
    int32_t frameRateCap = 60;   // frames a second at most, 0 for no cap
    int32_t scalePercent = 100;  // text and glyph scale: 100, 125, 150 or 200
    bool startPaused = false;    // each game starts paused, played turn by turn
    bool pauseOnDanger = true;   // the world pauses when a hostile comes into view or the player is hurt
    bool hints = true;           // hints for a first game in the log (see hints.h)
    int32_t hintsShown = 0;      // a bit per hint already given to this player
};

// The frame-rate caps offered, in frames per second; 0 stands for no cap.
constexpr int32_t kFrameRateCaps[] = {30, 60, 120, 0};

// `value` when it is one of the caps offered, otherwise the default.
inline int32_t ValidFrameRateCap(int32_t value) {
    for (const int32_t cap : kFrameRateCaps)
        if (value == cap) return cap;
    return PlayerSettings().frameRateCap;
}
