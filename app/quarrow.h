#pragma once
#include <memory>
#include <optional>
#include <string>

#include "autosaver.h"
#include "controls_window.h"
#include "dev_tools.h"
#include "frame_meter.h"
#include "game.h"
#include "layout_record.h"
#include "loading_screen.h"
#include "menu_screen.h"
#include "play_screen.h"
#include "save/player_settings_file.h"
#include "save_failed_window.h"
#include "settings.h"
#include "structure_editor.h"
#include "tembrix/core/app.h"
#include "tembrix/objects/scene.h"
#include "ui_scale.h"
#include "ui_state.h"
#include "window_placer.h"

class Engine;

// The game's application: owns the game object and the interface state shared by the
// screens, chooses the window, loads the content, and runs the frame cycle: each frame
// it hands the keys and the windows to the screen of the current state (the menu, the
// play screen or the structure editor), draws what every screen shows (the settings,
// the notices, the viewers, "Loading..."), starts and leaves games, and saves on
// closing and at shutdown.
class Quarrow : public App {
  public:
    // --- App operations (quarrow.cpp) -----------------------------------------------------
    WindowProperties GetWindowProperties() override;
    void Init() override;
    void Shutdown() override;
    void Update() override;
    void Render() override;
    void ImguiRender() override;
    // Closing the window during play saves first (with a window, on the background
    // writer behind a "Saving..." note); when that save fails the window stays open
    // and the player is asked (SaveFailedWindow).
    bool CloseRequested() override;
    // kSaveLostStatus when the program was stopped by the system during play and the
    // save on the way out failed (the play since the last save is lost); otherwise 0.
    int ExitStatus() const override { return exitStatus; }
    static constexpr int kSaveLostStatus = 3;

    // Plays the interface sound registered under `name`; unknown names play nothing.
    void PlaySound(const std::string& name) const;

    // --- display ------------------------------------------------------------------------------
    int monitorWidth = 0;
    int monitorHeight = 0;
    int gameState = 0;
    bool centerCamera = true;
    bool showShadows = false;

    // --- interface state -------------------------------------------------------------------
    UiState uiState;
    // Puts the windows of the menus and the game screen where their layouts say.
    WindowPlacer windowPlacer;
    // Logs the arrangement of the windows whenever it has changed and settled.
    LayoutRecord layoutRecord;
    // The key bindings, opened from the settings window (which it replaces meanwhile).
    ControlsWindow controlsWindow;
    // The player's settings file: read at start, written when a setting changes.
    PlayerSettingsFile playerSettingsFile;
    // The "Scale" setting applied to the text, the windows' spacing and the glyphs.
    UiScale uiScale;
    // The map glyphs' size in pixels: the font size setting at the chosen scale.
    float GlyphSize() const { return game.settings.uiFontSize * uiScale.Factor(); }
    // The developer tools: map-generation preview, debug menu, viewers.
    DevTools devTools;

    // --- the game --------------------------------------------------------------------------
    Game game;
    SoundRegistry soundRegistry = MakeSoundRegistry();
    Scene scene{"TEST"};
    std::shared_ptr<GameObject> logo;

    // ===== Starting, saving and leaving games (menu_saves.cpp), settings (menu_settings.cpp)
    // Saves the game in the background every few minutes of play and after stairs.
    Autosaver autosaver;
    // The "Loading..." frame shown before starting, loading or leaving a game.
    LoadingScreen loading;
    // The longest main-thread work of a frame, logged when a game is left and at exit.
    FrameMeter frameMeter;
    // Asks what to do when the save made on leaving a game failed.
    SaveFailedWindow saveFailedWindow;
    // The game may be left without another save: it was saved on the way out, or the
    // player chose to quit without saving.
    bool leaveWithoutSave = false;
    int exitStatus = 0;
    // Leaving a game waits for its save, written on the background writer (the world
    // stands still meanwhile): for the menu ("Exit to Menu") or out of the program
    // (closing the window, behind a "Saving..." note).
    std::optional<SaveFailedWindow::Leaving> leaving;
    bool exitSaveStarted = false;
    // Tells the frame cycle when this frame's picture will next change on its own
    // (the world's next tick, an animation's next step), so it rests until then.
    void AskForFrames();

    // The windows drawn on every screen (menu_settings.cpp).
    void DrawSettingsWindow();
    void DrawPopupNotices();

    // The start shared by new and loaded games; -1 seeds are drawn at random.
    void StartGame(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed);
    // Writes the save of the game being played on the game thread (closing, "Try
    // again", the first save of a new game). False when not written.
    bool SaveGame();
    // The "Save Game" button: the save is made on the background writer and the action
    // log says when it is on the disk. Headless (no frames to go on with) it is made
    // at once.
    void AskToSave();
    // Leaving a game: empties the inventory, resets the player, unloads the world and
    // shows the menu. Nothing is saved here.
    void ReturnToMenu();
    // "Exit to Menu" in the settings: saves the game being played, then leaves it;
    // when the save fails the player is asked first.
    void ExitToMenu();
    // The save of "Exit to Menu", one frame at a time: starts it on the writer, then
    // looks each frame whether it has been made (leaves) or failed (asks).
    void LeaveWhenSaved();
    // The player's answer to the failed save on the way out (SaveFailedWindow).
    void AnswerSaveFailed(SaveFailedWindow::Choice choice);
    // The settings window's volume controls.
    void SetSfxVolume(float volume);
    void SetMusicVolume(float volume);

    // ===== The screens ========================================================================
    MenuScreen menu{*this};
    PlayScreen play{*this};
    StructureEditor editor{game, uiState, gameState, showShadows};
    // The screen of the current state.
    Screen& CurrentScreen();
};
