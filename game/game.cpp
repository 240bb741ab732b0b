/*
 * Fills the game's content at start-up; for music it stores just the day and night paths, and the
 * factions come last.
 */
#include "game.h"

#include "settings.h"
#include "tembrix/core/log.h"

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

    AddBaseFactions(factions);
}
