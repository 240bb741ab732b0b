#include "game.h"

#include "settings.h"
#include "tembrix/core/log.h"

const char* const kBaseFactions[5] = {"Human_W", "Zombie", "Wildlife", "Bandit", "Takers"};

void Game::LoadContent() {
    // The player's last-step direction is reset to 6 (no direction) here once the
    // player joins the game object.
    LOG("Loading sounds...", kLogYellow);
    const MusicPaths music = ReadMusicPaths();
    dayMusicPath = music.day;
    nightMusicPath = music.night;
    LOG("Sounds Loaded!", kLogGreen);

    LOG("Loading dialogue...", kLogYellow);
    dialogue.Load();

    LOG("Loading glyphs...", kLogYellow);
    glyphCatalogue.Load();

    for (const char* name : kBaseFactions) factions.Add(name);
}
