/*
 * Supplies the sound table, music paths and font names that the interface works with. Sound names
 * are bound to file paths in code, and playback looks a name up in that registry before handing
 * its path to a player. Music and fonts come from "game_settings.eid" instead, which is read again
 * on every call because nothing is cached here.
 */
#include "settings.h"

#include "sound.h"
#include "tembrix/objects/tokenizer.h"

void AddInterfaceSounds(SoundRegistry& registry) {
    static const std::pair<const char*, const char*> kSounds[] = {
        {"craft", "dat/sounds/craft.wav"},
        {"fail", "dat/sounds/fail.wav"},
        {"collect", "dat/sounds/bckp.wav"},
        {"ui_select", "dat/sounds/ui_confirm.wav"},
        {"splash", "dat/sounds/enter_water.wav"},
        {"click", "dat/sounds/click.wav"},
        {"crunch", "dat/sounds/eat.wav"},
        {"drink", "dat/sounds/drink.wav"},
        {"crunchy_click", "dat/sounds/crunchy_click.mp3"},
    };
    // emplace never overwrites, so a path already registered under one of these names stays.
    for (const auto& [name, path] : kSounds) registry.emplace(name, path);
}

SoundRegistry MakeSoundRegistry() {
    SoundRegistry registry;
    AddInterfaceSounds(registry);
    return registry;
}

bool PlayRegisteredSound(const SoundRegistry& registry, const std::string& name,
                         const std::function<void(const std::string&)>& play) {
    const auto it = registry.find(name);
    if (it == registry.end()) return false;
    // Calling an empty std::function would throw, so without a callback the sound goes to
    // PlaySoundOnce.
    if (play)
        play(it->second);
    else
        PlaySoundOnce(it->second);
    return true;
}

MusicPaths ReadMusicPaths() {
    EidDocument sounds;
    Eid::ReadSection("game_settings.eid", "SOUNDS", sounds, true);
    return {"dat/sounds/" + Eid::GetString(sounds, "music_daytime"),
            "dat/sounds/" + Eid::GetString(sounds, "music_nighttime")};
}

FontSettings ReadFontSettings() {
    EidDocument fonts;
    Eid::ReadSection("game_settings.eid", "FONTS", fonts, true);
    return {Eid::GetString(fonts, "glyph_font"), Eid::GetString(fonts, "glyph_data_file")};
}
