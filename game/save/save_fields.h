#pragma once
// The values of save.eid's "STATS" and "SETTINGS" sections, each listed once, in the
// order the file holds them. Saving and loading both walk these lists (save_game.cpp),
// so a new value is one line here: its key, where it lives, and how it is read back.
//
// The words of a list (what `io` is asked):
//   Number(key, v)              written as it is; read back, or reported when missing
//   Number(key, v, low, high)   a key older saves lack: missing keeps v without a word,
//                               a value outside low..high is reported and kept out
//   Flag(key, v)                0 or 1, like Number(key, v, 0, 1)
//   Clamped(key, v, low, high)  read back (reported when missing) and kept in low..high
//   Whole(key, v, low, high)    a float read back as a whole number in low..high
//   Switch(key, v, fallback)    older saves lack it: missing or malformed gives fallback
//   Valid(key, v, valid, fallback)  missing or malformed gives fallback, anything
//                               else valid(value)
//   Start(key, v, low, high)    like Number(key, v, low, high), from 0 when missing
// and steps of their own for what does not fit a word.

#include <cstdint>
#include <optional>

#include "hints.h"
#include "map/map_clock.h"
#include "player/player.h"
#include "save/autosave.h"
#include "save/player_settings.h"
#include "save/save_game.h"

// "STATS": the player, the colour the player is drawn in and the world. The chunk
// coordinate (global_x, global_y) is its own step: a load checks it before anything
// else is read. `Colour` is the inventory's Rgb, `W` a SavedWorldState (const when
// writing).
template <class Io, class P, class Colour, class W>
void StatsFields(Io& io, P& player, Colour& colour, W& world) {
    constexpr int32_t kAnyInt = 2147483647;
    io.Number("saveVersion", world.saveVersion, kFirstSaveFormatVersion, kSaveFormatVersion);
    io.Number("color_r", colour[0]);
    io.Number("color_g", colour[1]);
    io.Number("color_b", colour[2]);
    io.Number("health", player.health);
    io.Number("thirst", player.thirst);
    io.Number("hunger", player.hunger);
    io.Number("time", world.timeOfDay, 0, kLastTimeOfDay);
    io.Number("x_pos", player.x_pos);
    io.Number("y_pos", player.y_pos);
    io.Number("biomes", world.temperatureSeed);
    io.Number("seed", world.landSeed);
    io.Number("moisture", world.moistureSeed);
    io.Chunk();
    io.Number("weather", world.weather);
    // The rest of the body and the clock, after the keys above: a save without them
    // (an older one) loads with the start values.
    io.Number("bleeding", player.bleeding, -kAnyInt, 3);
    io.Number("sickness", player.sickness, -kAnyInt, 3);
    io.Number("coveredIn", player.coveredIn, -kAnyInt, kAnyInt);
    io.Number("coverElapsed", player.coverElapsed, 0, kAnyInt);
    io.Number("coverDuration", player.coverDuration, -kAnyInt, kAnyInt);
    io.Number("bleedTicks", player.bleedTicks, 0, kAnyInt);
    io.Number("regenTicks", player.regenTicks, 0, kAnyInt);
    io.Number("thirstTicks", player.thirstTicks, 0, kAnyInt);
    io.Number("hungerTicks", player.hungerTicks, 0, kAnyInt);
    io.Number("facing", player.facing, Facing::Up, Facing::Right);
    io.Flag("flashlightOn", player.flashlightOn);
    io.Flag("insideBuilding", player.insideBuilding);
    io.Number("level", world.level, Level::Underground, Level::Upstairs);
    io.Number("daysPassed", world.daysPassed, 0, kAnyInt);
    io.Flag("storm", world.storm);
    io.StormEnd(world.storm, world.stormTicksLeft);
    io.Number("weatherCountdown", world.weatherCountdown, 1, kLongestWeatherCountdown);
    io.Number("step", world.stepNumber, 0, kStepNumberWrap - 1);
    // Where the game generator stands; older saves lack it (their draws then start from
    // the world seeds).
    io.GeneratorState(world.randomState);
    io.Number("bodyTemperature", player.bodyTemperature, kLowestTemperature,
              kHottestTemperature);
    io.Background(player.background);
}

// "SETTINGS", as a save and the player's settings file both hold it. The scale is
// written only when it is not the normal one; the key bindings are their own step.
// What the player's own machine decides (the font size chosen from the monitor, the
// mixer volumes) is in the player's settings file only (`machine`): a game saved on
// one machine holds what the same game saved on another does. Older saves that hold
// those keys are still read.
template <class Io, class S> void SettingsFields(Io& io, S& settings, bool machine = true) {
    const PlayerSettings defaults;
    if (machine) {
        io.Whole("uiFontSize", settings.uiFontSize, 8, 64);
        io.Clamped("sfxSound", settings.sfxSound, 0.0f, 1.0f);
        io.Clamped("musicSound", settings.musicSound, 0.0f, 1.0f);
    }
    io.Clamped("ySep", settings.ySep, 0, 20);
    io.Clamped("xDist", settings.xDist, 5, 40);
    io.Clamped("yDist", settings.yDist, 5, 40);
    io.Switch("keyRepeat", settings.keyRepeat, defaults.keyRepeat);
    io.Switch("startPaused", settings.startPaused, defaults.startPaused);
    io.Switch("pauseOnDanger", settings.pauseOnDanger, defaults.pauseOnDanger);
    io.Valid("autosaveMinutes", settings.autosaveMinutes, AutosaveClock::ValidMinutes,
             AutosaveClock::kDefaultMinutes);
    io.Valid("frameRateCap", settings.frameRateCap, ValidFrameRateCap, defaults.frameRateCap);
    io.Scale(settings.scalePercent);
    // Settings from before the hints belong to a player who has played before: no hints.
    io.Start("hints", settings.hints, 0, 1);
    io.Start("hintsShown", settings.hintsShown, 0, (1 << HintKind::Count) - 1);
    io.Keys(settings.keys);
}
