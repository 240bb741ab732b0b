#pragma once
// The play screen of the Playing state: the "Map" window with the world view, the death
// screen, the panels and item windows around them, the console, and the play keys.
// `Quarrow` holds one, starts and leaves games, and hands it the frames of play:
//
//   play.Keys(engine, keysFree); // the frame's keys and the world's frame
//   play.Draw();                 // the windows
//
// The keys are one table (kPlayKeys), a row per key action with its handler, read in
// one loop; what the actions are and which keys they have is the key-action table's
// (key_actions.h).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console_window.h"
#include "danger_watch.h"
#include "death_window.h"
#include "game.h"
#include "key_actions.h"
#include "key_repeat.h"
#include "log_window.h"
#include "look_window.h"
#include "map/chunk.h"
#include "overworld_window.h"
#include "people_panel.h"
#include "rest_window.h"
#include "screen.h"
#include "tembrix/core/key_presses.h"
#include "travel.h"
#include "ui_state.h"
#include "world_pause.h"

class Autosaver;
class FrameMeter;
class Quarrow;
class UiScale;
class WindowPlacer;

class PlayScreen;

// How a play key's press is read each frame.
enum class KeyReading {
    // From the window's presses, oldest first and one a frame, after the world's frame:
    // a quick tap, or a direction pressed while E is still down, is never lost, and a
    // held direction repeats (the walking keys, E and F).
    InOrder,
    // Once a frame while the keys are free and no console, crafting window or look
    // cursor takes them.
    Panel,
    // The same, and also while the crafting window is open: its key closes it again.
    Crafting,
    // While the keys are free or the console is open: the console's own line may hold
    // the keyboard, and the key still closes it.
    Console,
};

// A key action's row in the play screen: how its press is read and what it does.
struct PlayKey {
    int action; // KeyAction
    KeyReading reading;
    // Carries the action out; `press` is the press read (its key and when it went down).
    void (PlayScreen::*handler)(int action, const KeyPress& press);
};

class PlayScreen : public Screen {
  public:
    explicit PlayScreen(Quarrow& app);

    // --- Screen -------------------------------------------------------------------------
    void Keys(Engine& engine, bool keysFree) override;
    // The hints, the game screen and the autosave note.
    void Draw() override;
    PanelRect ViewerPlace(const ImVec2& display) override;
    void AskForFrames(Engine& engine) override;

    // Every key action's row, in the order the keys are read (play_keys.cpp).
    static const std::array<PlayKey, KeyAction::Count> kPlayKeys;
    // The row of `action`, or null.
    static const PlayKey* KeyRow(int action);

    // --- what the play screen shares with the application --------------------------------
    Quarrow& app;
    Game& game;
    UiState& uiState;
    WindowPlacer& windowPlacer;
    UiScale& uiScale;
    Autosaver& autosaver;
    FrameMeter& frameMeter;
    bool& centerCamera;
    bool& showShadows;

    // --- the view ---------------------------------------------------------------------------
    int viewRowStart = 0, viewRowEnd = 30, viewColStart = 0, viewColEnd = 30;

    // --- interface state -------------------------------------------------------------------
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
    // Sleeping and waiting: the "Rest" window and the rest it runs.
    RestWindow restWindow;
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
    // This frame follows one in which the world did not run (FrameStarted).
    bool worldResumes = false;
    // The wait key was pressed this frame: one tick while paused.
    bool waitPressed = false;
    // The console of the game screen: input line, output and history.
    ConsoleWindow console;

    // Every frame, in every state, before the keys: whether the world ran in the last one.
    void FrameStarted();

    // Frame input during play (play_screen.cpp).
    // The presses of the play keys read in order (directions, E, F), oldest first and
    // one a frame, then the repeat of a held direction key.
    void PlayKeys(Engine& engine);
    // The keys read once a frame (the panels, the console, pause, wait, look, the log):
    // one loop over kPlayKeys.
    void PanelKeys(Engine& engine, bool keysFree);
    // Whether keys read `reading`'s way are read in this frame.
    bool Reads(KeyReading reading, bool keysFree) const;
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

    // The key handlers of kPlayKeys (play_keys.cpp).
    void WalkKey(int action, const KeyPress& press);
    void InteractKey(int action, const KeyPress& press);
    void FlashlightKey(int action, const KeyPress& press);
    void CraftingKey(int action, const KeyPress& press);
    void EquipmentKey(int action, const KeyPress& press);
    void MapKey(int action, const KeyPress& press);
    void HelpKey(int action, const KeyPress& press);
    void SettingsKey(int action, const KeyPress& press);
    void DebugKey(int action, const KeyPress& press);
    void ConsoleKey(int action, const KeyPress& press);
    void PauseKey(int action, const KeyPress& press);
    void WaitKey(int action, const KeyPress& press);
    void RestKey(int action, const KeyPress& press);
    void LookKey(int action, const KeyPress& press);
    void LogOlderKey(int action, const KeyPress& press);
    void LogNewerKey(int action, const KeyPress& press);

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

    // The map glyphs' size in pixels: the font size setting at the chosen scale.
    float GlyphSize() const;
    // Plays the interface sound registered under `name`; unknown names play nothing.
    void PlaySound(const std::string& name) const;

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
    void PlaceStoneAtSelection(bool wall, const std::string& material = "");
    // "Till Tile" on the selected tile; refused while something other than the player
    // stands on it.
    void TillSelection();
    // "Take Down Wall", "Place Door" and "Open Door" / "Close Door" on the selected tile
    // (building.h); each is refused, with a line in the log, where it cannot be done.
    void TakeDownWallAtSelection();
    void PlaceDoorAtSelection();
    void ToggleDoorAtSelection();
    void CraftSelectedRecipe();
    void ToggleSelectedRecipeSaved();
    // Opens the crafting window with an empty search; C and Escape close it again.
    void OpenCrafting();
    void CloseCrafting();
    // The chunk of the current level that owns a tile, or null.
    Chunk* ChunkOwning(const Tile& tile);
};
