#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "autosaver.h"
#include "backgrounds.h"
#include "console_window.h"
#include "controls_window.h"
#include "danger_watch.h"
#include "death_window.h"
#include "dev_tools.h"
#include "frame_meter.h"
#include "game.h"
#include "key_repeat.h"
#include "layout_record.h"
#include "loading_screen.h"
#include "log_window.h"
#include "look_window.h"
#include "map/chunk.h"
#include "overworld_window.h"
#include "people_panel.h"
#include "restore_backup_window.h"
#include "save/player_settings_file.h"
#include "save_failed_window.h"
#include "travel.h"
#include "settings.h"
#include "tembrix/core/app.h"
#include "tembrix/objects/scene.h"
#include "ui_scale.h"
#include "ui_state.h"
#include "window_placer.h"
#include "world_pause.h"
#include "world_seed_field.h"

class Engine;

// The game's application: owns the game object and the interface state, chooses the
// window, loads the content, turns input into actions each frame and draws the screen
// of the current state.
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
    int viewRowStart = 0, viewRowEnd = 30, viewColStart = 0, viewColEnd = 30;
    bool centerCamera = true;
    bool showShadows = false;

    // --- interface state -------------------------------------------------------------------
    UiState uiState;
    // Puts the windows of the menus and the game screen where their layouts say.
    WindowPlacer windowPlacer;
    // Logs the arrangement of the windows whenever it has changed and settled.
    LayoutRecord layoutRecord;
    Selection selection;
    PeoplePanel peoplePanel; // the people part of "Selected Block"
    bool interactMode = false;
    bool isDead = false;
    // Repeats the step of a held direction key.
    KeyRepeat directionRepeat;
    // Pausing the world and playing it turn by turn.
    WorldPause worldPause;
    // What appears that the player must not miss: it pauses the world and ends a travel.
    DangerWatch dangerWatch;
    // Walking to a cell clicked on the map or chosen with the look cursor.
    Travel travel;
    // The look cursor on the map and the window naming what is under it.
    LookWindow lookWindow;
    // The death screen with the cause, and the memorial written at death.
    DeathWindow deathWindow;
    // The action log under the map, scrolled with the wheel and the log keys.
    LogWindow logWindow;
    // The overworld map with the visited chunks and a legend.
    OverworldWindow overworldWindow;
    // The world ran in the last frame. The first frame after it stood still (console,
    // crafting, the menu) may come long after the one before, as the frame cycle rests
    // while nothing moves: that time was not played.
    bool worldRanLastFrame = false;
    // The key bindings, opened from the settings window (which it replaces meanwhile).
    ControlsWindow controlsWindow;
    // The player's settings file: read at start, written when a setting changes.
    PlayerSettingsFile playerSettingsFile;
    // The "Scale" setting applied to the text, the windows' spacing and the glyphs.
    UiScale uiScale;
    // The map glyphs' size in pixels: the font size setting at the chosen scale.
    float GlyphSize() const { return game.settings.uiFontSize * uiScale.Factor(); }
    // The console of the game screen: input line, output and history.
    ConsoleWindow console;
    // The developer tools: map-generation preview, debug menu, viewers, structure editor.
    DevTools devTools;

    // --- the game --------------------------------------------------------------------------
    Game game;
    SoundRegistry soundRegistry = MakeSoundRegistry();
    Scene scene{"TEST"};
    std::shared_ptr<GameObject> logo;
    std::vector<Background> backgrounds;
    int chosenBackground = -1;

    // ===== Menus, saves, settings and character creation (menu_*.cpp) =====================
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
    // Saves the game in the background every few minutes of play and after stairs.
    Autosaver autosaver;
    // The "Loading..." frame shown before starting, loading or leaving a game.
    LoadingScreen loading;
    // The longest main-thread work of a frame, logged when a game is left and at exit.
    FrameMeter frameMeter;
    // Offers the backups of a save whose "save.eid" cannot be read.
    RestoreBackupWindow restoreBackupWindow;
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

    // Draws the random starting items of the seventh background.

    // Frame input during play (quarrow.cpp).
    // The presses of the play keys (directions, E, F), oldest first and one a frame,
    // then the repeat of a held direction key.
    void PlayKeys(Engine& engine);
    // Ends a held key's repeat and forgets presses not read yet: the keys went to the
    // console, a window or a text field, or play is not running.
    void StopPlayKeys();
    // One direction key: selects the neighbouring tile while choosing where to
    // interact, moves the aim target while aiming, otherwise steps the player. True
    // when the step was only held back (mud, deep water, a heavy load), so trying
    // again may go ahead.
    bool DirectionKey(int direction);
    // Sets out for a cell of the map, in the current chunk's frame (a click on it,
    // Enter on the look cursor). False when there is no way there.
    bool TravelTo(int32_t row, int32_t column);
    // A tick ran while travelling: the next step of the way, or the end of the travel.
    void TravelStep();
    // Looks for danger that appeared this frame: the world pauses for it (when the
    // player wants that) and a travel stops.
    void WatchForDanger();
    // Where the player stands: position in the chunk, the chunk and the level.
    std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> PlayerPlace() const;
    // Redraws the aim line from the player towards the aim target in the effect grid.
    void RedrawAimLine();
    // The rows and columns the world view shows around the player.
    void UpdateVisibleArea();
    // A frame of play while looking: the direction keys move the cursor, Escape or the
    // look key leave; the world waits.
    void LookKeys();
    // Tells the frame cycle when this frame's picture will next change on its own
    // (the world's next tick, an animation's next step), so it rests until then.
    void AskForFrames();

    // Screens and windows (menu_screen.cpp, menu_character.cpp, menu_settings.cpp).
    void DrawMenuScreen();
    // Opens one of the windows beside "Menu" and closes the other two.
    enum class MenuWindow { NewGame, LoadGame, CharacterCreation };
    void OpenMenuWindow(MenuWindow window);
    void DrawMenuWindow();
    void DrawNewGameMenu();
    void DrawLoadGameMenu();
    void DrawCharacterCreation();
    void DrawSettingsWindow();
    void DrawPopupNotices();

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
    // The start shared by new and loaded games; -1 seeds are drawn at random.
    void StartGame(int32_t landSeed, int32_t temperatureSeed, int32_t moistureSeed);
    // The sky behind the map takes the colour of the biome the player stands in at
    // once, not only after the first step.
    void TintForPlayer();
    // Once a frame of play: the greeting once the help is closed, and the next hint for
    // a first game that has come up (hints.h), one line a frame.
    void GiveHints();
    bool greetingDue = false; // "Press H to open the help menu." waits for the help to close
    // What the hints were last looked for at: clock, chunk, position, carried entries
    // and weight, level.
    using HintMoment = std::tuple<int32_t, ChunkCoord, int32_t, int32_t, size_t, float, int32_t>;
    HintMoment lastHintMoment{};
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

    // ===== Game screen: world view, panels, inventory and crafting windows (screen_*.cpp) ==
    // Item panels: the inventory entry picked (label and index), whether the "Use" menu
    // is open, and the line picked in the selected tile's container or corpse list.
    std::string selectedItemLabel;
    int selectedItemIndex = 0;
    bool useMenuOpen = false;
    int selectedContainerIndex = 0;
    // Crafting window: the recipe picked in either list and the material searched for.
    std::string selectedRecipe;
    int selectedRecipeIndex = 0;
    char recipeSearch[128] = {};
    // Debug window: the highest and lowest positive frame rates seen in this run.
    double fpsHigh = 0.0;
    double fpsLow = 0.0;

    // The game screen of the Playing state: "Map", the death screen, then the panels.
    void DrawGameScreen();
    // The outer size of a "Map" window that shows the whole view at the current settings.
    std::pair<float, float> MapWindowSize() const;
    // The world view grid, drawn straight into the current window's draw list.
    void DrawMapGrid();
    // The last grid drawn held colours picked at random (fire, strange liquid, smoke).
    bool mapFlickers = false;
    // The "Dead" window; true when "Return to Menu" was pressed this frame.
    bool DrawDeathScreen();
    // Panels (screen_panels.cpp).
    void DrawActionLog();
    void DrawStats();
    void DrawHelp();
    void DrawSelectedBlock();
    void DrawDebugWindow();
    void DrawOverworldMap();
    // Item windows and the item sections of the selected tile (screen_items.cpp).
    void DrawInventory();
    void DrawCurrentItem();
    void DrawEquipment();
    void DrawCrafting();
    // The crafting window's list while nothing is searched for: what can be made now,
    // then what could be with one thing more. `recipeLine` draws one pickable line.
    void DrawRecipeSuggestions(
        const std::function<void(const std::string&, const std::string&, int)>& recipeLine);
    void DrawTileItemActions(Tile& tile);
    void DrawAdditionalOptions(Tile& tile);
    // One list of items on the selected tile (a container or a corpse) with its buttons.
    void DrawItemList(const char* header, std::vector<Item>& items, ItemContainer* container);

    // What the item buttons do.
    void SelectInventoryEntry(int index);
    // Forgets the picked entry when it no longer names one; true while one is picked.
    bool CheckItemSelection();
    void ConsumeSelectedItem();
    void UseSelectedItemOnSelf();
    void EquipSelectedItem();
    void UnequipSlot(int slot);
    void DropSelectedItem();
    void CollectSelectedTile();
    // The water "Drink" drinks from with bare hands: the selected tile's, else the
    // water the player stands in; null when there is none or something is held.
    Tile* DrinkSource();
    void DrinkAtSelection();
    // What stands on a tile of the current level that rebuilding it would bury.
    TileOccupant OccupantOfTile(const Tile& tile);
    // "Place Wall" (`wall`) or "Place Floor" on the selected tile; refused, with a line
    // in the log, while anything stands on it.
    void PlaceStoneAtSelection(bool wall);
    // "Till Tile" on the selected tile; refused while something other than the player
    // stands on it.
    void TillSelection();
    void CraftSelectedRecipe();
    void ToggleSelectedRecipeSaved();
    // Opens the crafting window with an empty search; C and Escape close it again.
    void OpenCrafting();
    void CloseCrafting();
    // The chunk of the current level that owns a tile, or null.
    Chunk* ChunkOwning(const Tile& tile);
};
