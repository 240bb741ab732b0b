/*
 * Runs the start-up loading in sequence: the sound step merely stores the day and night music
 * paths, then dialogue and glyphs load, and the built-in faction names are added last.
 */
#include "game.h"

#include "settings.h"
#include "tembrix/core/log.h"

const char* const kBaseFactions[5] = {"Human_W", "Zombie", "Wildlife", "Bandit", "Takers"};

void Game::LoadContent() {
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
