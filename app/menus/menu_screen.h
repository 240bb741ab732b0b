#pragma once
// The menu screen of the Menu state: "Menu" with "New Game" and "Continue Game", the
// "New Game Menu" that creates a save, the "Load Game Menu" that lists, loads and
// deletes saves, character creation, the backups offered for a damaged save, and the
// developer tools' "Map Gen Screen" and "Debug Menu". `Quarrow` holds one and hands it
// the frames of the Menu state; "Start" and "Load Save" start a game through
// Quarrow::StartGame and switch to the play screen.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "restore_backup_window.h"
#include "screen.h"
#include "ui_state.h"
#include "world_seed_field.h"

class DevTools;
class FrameMeter;
class Game;
class LoadingScreen;
class Quarrow;
class WindowPlacer;

class MenuScreen : public Screen {
  public:
    explicit MenuScreen(Quarrow& app);

    // --- Screen -------------------------------------------------------------------------
    // The menu's keys are read while it is drawn (the grave accent opens "Debug Menu");
    // here the presses meant for play are let go.
    void Keys(Engine& engine, bool keysFree) override;
    void Draw() override { DrawMenuScreen(); }
    PanelRect ViewerPlace(const ImVec2& display) override;

    // --- what the menu shares with the application ---------------------------------------
    Quarrow& app;
    Game& game;
    UiState& uiState;
    WindowPlacer& windowPlacer;
    LoadingScreen& loading;
    FrameMeter& frameMeter;
    int& gameState;
    DevTools& devTools;

    std::vector<Background> backgrounds;
    int chosenBackground = -1;

    // Which menu windows are shown. The two save menus and character creation share
    // one place beside "Menu", so at most one of them is open (OpenMenuWindow).
    bool newGameMenuOpen = false;
    bool loadGameMenuOpen = false;
    bool deleteConfirmOpen = false;
    bool characterCreationOpen = false;
    // The save name typed or chosen in the two save menus. It holds more than a new
    // save's name may have, so a longer name is refused with the limit shown instead
    // of being cut short, and any folder name on disk fits.
    char saveNameBuffer[256] = {};
    // The new-game menu's optional world seed.
    WorldSeedField worldSeedField;
    // The save "Create New Save" accepted, and its seeds, made by "Start".
    std::string newSaveName;
    std::optional<WorldSeeds> newSaveSeeds;
    // Offers the backups of a save whose "save.eid" cannot be read.
    RestoreBackupWindow restoreBackupWindow;
    // Folders found under "dat/saves", read when the load menu opens with an empty list.
    std::vector<std::string> saveList;
    // Saves of the list whose "save.eid" is missing or unreadable but that have
    // backups: shown as "name (damaged)".
    std::set<std::string> damagedSaves;
    bool saveListRead = false; // the list is read when the load menu next shows
    int selectedSave = -1;
    // The OpenGL viewport (x, y, width, height) the logo scene is drawn with, read
    // while the menu is drawn; zero size stands for the whole window.
    int sceneViewport[4] = {0, 0, 0, 0};

    // Plays the interface sound registered under `name`; unknown names play nothing.
    void PlaySound(const std::string& name) const;

    // Screens and windows (menu_screen.cpp, menu_character.cpp).
    void DrawMenuScreen();
    // Opens one of the windows beside "Menu" and closes the other two.
    enum class MenuWindow { NewGame, LoadGame, CharacterCreation };
    void OpenMenuWindow(MenuWindow window);
    void DrawMenuWindow();
    void DrawNewGameMenu();
    void DrawLoadGameMenu();
    void DrawCharacterCreation();

    // What the menu buttons do (menu_saves.cpp, menu_character.cpp).
    // "Create New Save": checks the name (no folder of that name may exist) and opens
    // character creation. Nothing is written until "Start". False (with a popup or a
    // log line) when the name is refused.
    bool CreateSave(const std::string& name);
    // On "Start": makes the save folder and the new world (from the world seed given
    // with the name, random when there was none). False (with a popup) when the
    // folder cannot be made.
    bool MakeNewWorld();
    // "Load Save": reads the save and starts playing it. False (with a popup) when
    // the name is refused or there is nothing to load.
    bool LoadSave(const std::string& name);
    // "CONFIRM": deletes the selected save folder. False when nothing was deleted.
    bool DeleteSelectedSave();
    // Fills the save list from the folders under "dat/saves" when it is empty.
    void RefreshSaveList();
    // Picks a background in character creation (the player's glyph turns white).
    void ChooseBackground(int index);
    // The starting inventory shown for a background ("?x ???" for the Amnesiac).
    std::string StartingItemsPreview(const Background& background);
    // "Start": makes the new world, hands out the chosen background's items, starts
    // playing and writes the first save.
    void StartCharacter();
    // StartCharacter without the save (the button runs the save in a frame of its
    // own). False when no game started.
    bool BeginPlay();
    // The starting items of a background (drawn at random for the Amnesiac).
    void GiveStartingItems(const Background& background);
};
