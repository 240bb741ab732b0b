// What the menu buttons do (creating, loading and deleting saves), and what the
// application does for every game: the start every game shares, saving, and leaving a
// game for the menu.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "entities/start_area.h"
#include "hints.h"
#include "quarrow.h"
#include "save/autosave.h"
#include "save/backups.h"
#include "save/save_commit.h"
#include "save/save_folder.h"
#include "save/save_game.h"
#include "sound.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"

namespace {

constexpr const char* kDayTrack = "ambient_day";
constexpr const char* kNightTrack = "night_music";
constexpr const char* kDayMusic = "dat/sounds/music/ambient12.wav";
constexpr const char* kNightMusic = "dat/sounds/music/night_zombos.wav";
// Why a typed save name cannot name a save folder, or the empty text when it can.
std::string SaveNameProblem(const std::string& name) {
    if (name.empty()) return "Empty save name.";
    if (name == "." || name == "..") return "\"" + name + "\" is not a save name.";
    if (name.find_first_of("/\\") != std::string::npos)
        return "A save name cannot contain / or \\.";
    if (!Saves::IsValidSaveName(name)) return "A save name cannot contain : or control characters.";
    return "";
}

// Puts away the world in memory: its ground chunks are written to the save they
// belong to, and every level is emptied, so the next game starts from its own files.
void LeaveWorld(World& world) {
    if (Saves::IsValidSaveName(world.saveName))
        world.UnloadAll();
    else
        world.groundChunks.clear();
    world.undergroundChunks.clear();
    world.upstairsChunks.clear();
    world.saveName.clear();
    world.level = Level::Ground;
}

} // namespace

bool MenuScreen::CreateSave(const std::string& name) {
    std::string problem = SaveNameProblem(name);
    // A new name is refused rather than cut short; saves already on disk load
    // whatever their length.
    if (problem.empty() && name.size() > Saves::kMaxSaveNameLength)
        problem = "A save name can have at most " + std::to_string(Saves::kMaxSaveNameLength) +
                  " characters.";
    if (!problem.empty()) {
        uiState.ShowPopup("Error", problem);
        return false;
    }
    if (Saves::PathExists(Saves::Root() + name)) {
        LOG("Failed to create save or save exists!", kLogRed);
        uiState.ShowPopup("Error", "A save named \"" + name + "\" already exists.");
        return false;
    }
    // Nothing is written yet: the folder and the world are made by "Start", so a
    // player who leaves the character screen leaves no half-made save behind.
    newSaveName = name;
    newSaveSeeds = worldSeedField.Seeds();
    game.world.currentChunk = kStartChunk;
    game.inventory.Clear();
    game.crafting.savedRecipes.clear();
    game.player.Reset();
    OpenMenuWindow(MenuWindow::CharacterCreation);
    return true;
}

bool MenuScreen::MakeNewWorld() {
    const std::string name = newSaveName;
    if (!Saves::CreateSaveFolder(name)) {
        LOG("Failed to create save or save exists!", kLogRed);
        uiState.ShowPopup("Error", "The save \"" + name + "\" could not be created.");
        return false;
    }
    LOG("New save created successfully!", kLogGreen);
    saveListRead = false;

    // A new world starts afresh even after another game in this run.
    LeaveWorld(game.world);
    game.world.saveName = name;
    game.world.currentChunk = kStartChunk;
    // Without a typed seed the world's seeds are drawn once, outside the game, and
    // saved: from then on the world and every draw of the game follow them.
    const WorldSeeds seeds = newSaveSeeds ? *newSaveSeeds : DrawnWorldSeeds(CosmeticRandom);
    app.StartGame(seeds.land, seeds.temperature, seeds.moisture);
    CreateFactionsAndPeople(game);
    const LocalPos start = game.world.BuildShelter();
    ClearStartArea(game.world, start);
    game.player.x_pos = start.first;
    game.player.y_pos = start.second;
    app.play.TintForPlayer();
    app.play.UpdateVisibleArea();
    return true;
}

void MenuScreen::RefreshSaveList() {
    selectedSave = -1;
    saveList.clear();
    damagedSaves.clear();
    saveListRead = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Saves::Root(), ec)) {
        // Only real folders are saves; a link could lead out of the saves folder.
        std::error_code entryError;
        if (entry.is_symlink(entryError) || !entry.is_directory(entryError)) continue;
        const std::string name = entry.path().filename().string();
        // A save whose "save.eid" is gone or unreadable but has backups is listed as
        // damaged: loading it offers the backups. A folder with neither cannot be
        // loaded; it is left on disk but not offered.
        const std::string folder = Saves::SaveFolderPath(name);
        const bool readable = Saves::HoldsSavedGame(name) &&
                              (SaveCommit::HoldsCommittedSave(folder) ||
                               Backups::LooksLikeSave(Backups::SaveFilePath(folder)));
        const bool backedUp = Saves::IsValidSaveName(name) && !Backups::List(folder).empty();
        if (!readable && backedUp) damagedSaves.insert(name);
        if (readable || backedUp || Saves::HoldsSavedGame(name)) saveList.push_back(name);
    }
    std::sort(saveList.begin(), saveList.end());
}

bool MenuScreen::LoadSave(const std::string& name) {
    const std::string problem = SaveNameProblem(name);
    if (!problem.empty()) {
        uiState.ShowPopup("Error", problem);
        return false;
    }
    if (!Saves::PathExists(Saves::SaveFolderPath(name))) {
        uiState.ShowPopup("Error", "No save found.");
        saveNameBuffer[0] = '\0';
        return false;
    }

    // Whatever the last game left on the body does not carry over.
    game.player.Reset();
    app.play.selection.Clear();
    app.play.isDead = false;
    LeaveWorld(game.world);
    // The settings are the player's: a save's copy is taken only while the player has
    // no settings file yet (a game saved before they had one), and then kept in it.
    PlayerSettings saved = game.settings;
    const LoadedGame loaded = LoadGame(name, game.player, game.inventory, game.crafting, saved,
                                       game.world, game.itemRegistry);
    if (!loaded.found) {
        // A folder without its save file (a new game closed before it was played)
        // has no seeds or player to start from; an unreadable one may have backups.
        if (!restoreBackupWindow.Open(name))
            uiState.ShowPopup("Error", "The save \"" + name + "\" holds no saved game.");
        return false;
    }
    if (!loaded.refusal.empty()) {
        // A backup may hold the game from before whatever put the player out there.
        if (!restoreBackupWindow.Open(name, loaded.refusal))
            uiState.ShowPopup("Error", loaded.refusal);
        return false;
    }
    game.world.saveName = name;
    if (!app.playerSettingsFile.exists) {
        game.settings = saved;
        app.playerSettingsFile.Write(game.settings);
    }

    app.StartGame(loaded.landSeed, loaded.temperatureSeed, loaded.moistureSeed);
    // What the save lost is told in the new game's log, not only in the engine log.
    if (loaded.itemsLeftOut > 0)
        game.actionLog.Append(LeftOutNote(loaded.itemsLeftOut), LogTone::Warning);
    ResumeSavedWorld(loaded, game.world);
    // What happened before the save comes first, then what the start itself said.
    game.actionLog.Restore(ReadSavedLog(name));
    gameState = GameState::Playing;
    const int32_t time = game.world.timeOfDay;
    if (game.world.level == Level::Underground)
        PlayTrack(kCaveMusicPath, "ambient_cave"); // a game saved below goes on below
    else if (time >= 900 && time < 2850)
        PlayTrack(kDayMusic, kDayTrack);
    else
        PlayTrack(kNightMusic, kNightTrack);
    game.world.SetWeather(loaded.weather);
    app.play.TintForPlayer();

    Engine& engine = Engine::Instance();
    engine.SetMasterVolume(game.settings.sfxSound);
    engine.SetTrackVolume(game.settings.musicSound, kDayTrack);
    engine.SetTrackVolume(game.settings.musicSound, "ambient_cave");

    loadGameMenuOpen = false;
    newGameMenuOpen = false;
    characterCreationOpen = false;
    app.play.UpdateVisibleArea();
    return true;
}

bool MenuScreen::DeleteSelectedSave() {
    deleteConfirmOpen = false;
    if (selectedSave < 0 || selectedSave >= static_cast<int>(saveList.size())) {
        LOG("No save selected!", kLogRed);
        return false;
    }
    const std::string name = saveList[static_cast<size_t>(selectedSave)];
    // The list holds folder names read from the saves folder, but never delete anything
    // that is not one plain folder inside it.
    const std::uintmax_t removed =
        Saves::IsValidSaveName(name) ? Saves::RemoveAll(Saves::Root() + name) : 0;
    if (removed == 0) {
        LOG("Failed to delete save!", kLogRed);
        return false;
    }
    LOG("Save deleted successfully!", kLogGreen);
    saveList.erase(saveList.begin() + selectedSave);
    selectedSave = -1;
    saveNameBuffer[0] = '\0';
    return true;
}

void Quarrow::StartGame(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed) {
    // The background tint follows the biome underfoot from the first step on.
    game.backgroundTint.Reset();
    // Clear weather (the rain stops), a fresh weather countdown, the start time of
    // day and 500 ms ticks.
    game.world.StartClock();
    // Chunks leaving memory are written by the saves, together with the player.
    game.world.holdLeftChunks = true;
    autosaver.Reset();
    leaveWithoutSave = false;
    leaving.reset();
    saveFailedWindow.Close();
    // A game played turn by turn starts paused.
    play.worldPause.Reset(game.settings.startPaused);
    play.dangerWatch.Reset();
    play.restWindow.Reset();
    play.travel.Stop();
    game.crafting.LoadRecipes();
    // Every game starts with a log of its own (creating save after save before
    // starting one must not stack up the greeting); what the start itself finds, such
    // as a damaged chunk file, is told in it.
    game.actionLog.Clear();
    game.world.Start(landSeed, temperatureSeed, moistureSeed);

    AddBaseRelations(game.factions);

    // Not while the help is open: it is told once the help is closed.
    play.greetingDue = true;
}

bool Quarrow::SaveGame() {
    // A dead player's game is not written: the last save stays the state to go back to.
    if (gameState != GameState::Playing || play.isDead) return false;
    const SaveResult saved =
        ::SaveGame(game.player, game.inventory, game.crafting, game.settings, game.world);
    if (saved)
        autosaver.Saved();
    else
        autosaver.ShowFailure(saved.error);
    return saved.made;
}

void Quarrow::AskToSave() {
    if (gameState != GameState::Playing || play.isDead) return;
    if (loading.showFrames) {
        autosaver.SaveRequested();
        return;
    }
    Autosaver::ReportSave(game.actionLog, SaveGame());
}

void Quarrow::ReturnToMenu() {
    gameState = GameState::Menu;
    frameMeter.ReportAtNextFrame();
    game.inventory.Clear();
    game.player.Reset();
    // The ground chunks are written to the save; the other levels belong to the
    // game just left and are dropped, so a following game never finds them.
    LeaveWorld(game.world);
    game.crafting.savedRecipes.clear();
    game.actionLog.Clear();
    play.isDead = false;
    play.interactMode = false;
    play.selection.Clear();
    uiState.tradeMode = false;
    uiState.craftingShown = false;
    uiState.consoleShown = false;
    uiState.settingsShown = false;

    // The menu plays no music.
    Engine& engine = Engine::Instance();
    for (const char* track : {kDayTrack, kNightTrack, "ambient_cave", "rain", "crickets"})
        engine.StopTrack(track);
    menu.saveListRead = false;
}

void Quarrow::ExitToMenu() {
    uiState.settingsShown = false;
    uiState.consoleShown = false;
    menu.chosenBackground = -1;
    if (gameState != GameState::Playing) return;
    if (play.isDead) {
        ReturnToMenu();
        return;
    }
    // The save is handed to the background writer; the frames go on under the
    // "Loading..." note, with the world still, until it has been made.
    if (leaving) return; // already leaving, with a save on the way
    leaving = SaveFailedWindow::Leaving::ToMenu;
    exitSaveStarted = false;
    LeaveWhenSaved();
}

void Quarrow::LeaveWhenSaved() {
    // Without frames to show (the headless tests) there is nothing to go on with.
    if (!loading.showFrames) game.saveWriter.Wait();
    const char* note = leaving == SaveFailedWindow::Leaving::Program
                           ? LoadingScreen::kSavingNote
                           : LoadingScreen::kLoadingNote;
    const auto again = [this, note] {
        loading.Begin({[this] {
                          frameMeter.Step("leaving a game");
                          LeaveWhenSaved();
                      }},
                      note);
    };
    if (game.saveWriter.Busy()) return again();
    if (!exitSaveStarted) {
        // An autosave that finished just before is taken first; this save is newer.
        SettleBackgroundSave(game.world, game.saveWriter);
        game.saveWriter.Start(
            TakeSnapshot(game.player, game.inventory, game.crafting, game.settings, game.world));
        exitSaveStarted = true;
        return again();
    }
    const auto done = SettleBackgroundSave(game.world, game.saveWriter);
    const SaveFailedWindow::Leaving where = leaving.value_or(SaveFailedWindow::Leaving::ToMenu);
    leaving.reset();
    exitSaveStarted = false;
    if (done && done->result) {
        autosaver.Saved();
        if (where == SaveFailedWindow::Leaving::ToMenu) {
            ReturnToMenu();
            return;
        }
        leaveWithoutSave = true; // saved just now: the shutdown need not save again
        Engine::Instance().window.SetShouldClose(true);
        return;
    }
    const int error = done ? done->result.error : EIO;
    autosaver.ShowFailure(error);
    saveFailedWindow.Open(where, error);
}

void Quarrow::AnswerSaveFailed(SaveFailedWindow::Choice choice) {
    if (choice == SaveFailedWindow::Choice::None) return;
    const SaveFailedWindow::Leaving where = saveFailedWindow.Where();
    if (choice == SaveFailedWindow::Choice::TryAgain && !SaveGame()) {
        saveFailedWindow.Open(where, autosaver.FailureError());
        return;
    }
    // Saved at last, or the player chose to leave without it.
    if (where == SaveFailedWindow::Leaving::Program) {
        leaveWithoutSave = true;
        Engine::Instance().window.SetShouldClose(true);
    } else {
        loading.Begin({[this] {
            frameMeter.Step("leaving a game");
            ReturnToMenu();
        }});
    }
}

void Quarrow::SetSfxVolume(float volume) {
    game.settings.sfxSound = volume;
    Engine& engine = Engine::Instance();
    engine.SetMasterVolume(volume);
    engine.SetTrackVolume(volume, "rain");
    engine.SetTrackVolume(volume, "crickets");
}

void Quarrow::SetMusicVolume(float volume) {
    game.settings.musicSound = volume;
    Engine& engine = Engine::Instance();
    for (const char* track : {kDayTrack, kNightTrack, "ambient_cave"})
        engine.SetTrackVolume(volume, track);
}
