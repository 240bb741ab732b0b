// The play screen's keys: one row per key action with the way its press is read and
// its handler, and the loop that reads the keys of a frame through it.

#include <GLFW/glfw3.h>

#include "play_screen.h"
#include "player/movement.h"
#include "quarrow.h"
#include "tembrix/core/engine.h"

// In the order the keys are read in a frame. Only one key at a time holds the engine's
// latch, so of keys read once a frame and held together the first row's acts: the
// console's before any window's, then the windows, pause and wait, the log, and the
// look last.
const std::array<PlayKey, KeyAction::Count> PlayScreen::kPlayKeys = {{
    {KeyAction::Console, KeyReading::Console, &PlayScreen::ConsoleKey},
    {KeyAction::Debug, KeyReading::Panel, &PlayScreen::DebugKey},
    {KeyAction::Crafting, KeyReading::Crafting, &PlayScreen::CraftingKey},
    {KeyAction::Help, KeyReading::Panel, &PlayScreen::HelpKey},
    {KeyAction::Equipment, KeyReading::Panel, &PlayScreen::EquipmentKey},
    {KeyAction::Settings, KeyReading::Panel, &PlayScreen::SettingsKey},
    {KeyAction::Map, KeyReading::Panel, &PlayScreen::MapKey},
    {KeyAction::Pause, KeyReading::Panel, &PlayScreen::PauseKey},
    {KeyAction::Wait, KeyReading::Panel, &PlayScreen::WaitKey},
    {KeyAction::Rest, KeyReading::Panel, &PlayScreen::RestKey},
    {KeyAction::LogOlder, KeyReading::Panel, &PlayScreen::LogOlderKey},
    {KeyAction::LogNewer, KeyReading::Panel, &PlayScreen::LogNewerKey},
    {KeyAction::Look, KeyReading::Panel, &PlayScreen::LookKey},
    {KeyAction::WalkUp, KeyReading::InOrder, &PlayScreen::WalkKey},
    {KeyAction::WalkDown, KeyReading::InOrder, &PlayScreen::WalkKey},
    {KeyAction::WalkLeft, KeyReading::InOrder, &PlayScreen::WalkKey},
    {KeyAction::WalkRight, KeyReading::InOrder, &PlayScreen::WalkKey},
    {KeyAction::Interact, KeyReading::InOrder, &PlayScreen::InteractKey},
    {KeyAction::Flashlight, KeyReading::InOrder, &PlayScreen::FlashlightKey},
}};

const PlayKey* PlayScreen::KeyRow(int action) {
    for (const PlayKey& row : kPlayKeys)
        if (row.action == action) return &row;
    return nullptr;
}

bool PlayScreen::Reads(KeyReading reading, bool keysFree) const {
    const bool console = uiState.consoleShown;
    const bool crafting = uiState.craftingShown;
    switch (reading) {
    case KeyReading::InOrder: return false; // taken from the presses (PlayKeys)
    case KeyReading::Panel: return keysFree && !console && !crafting && !lookWindow.active;
    case KeyReading::Crafting: return keysFree && !console && (crafting || !lookWindow.active);
    case KeyReading::Console: return keysFree || console;
    }
    return false;
}

void PlayScreen::PanelKeys(Engine& engine, bool keysFree) {
    const KeyBindings& keys = game.settings.keys;
    for (const PlayKey& row : kPlayKeys) {
        if (row.reading == KeyReading::InOrder) continue;
        const int key = keys.Key(row.action);
        bool pressed = Reads(row.reading, keysFree) && engine.KeyPressedOnce(key);
        // The console's line keeps the grave accent typed into it and says so: that
        // closes the console all the same.
        if (row.reading == KeyReading::Console) pressed = pressed | console.TakeGrave();
        if (pressed) (this->*row.handler)(row.action, KeyPress{key, engine.NowMs()});
    }
}

void PlayScreen::WalkKey(int action, const KeyPress& press) {
    const int direction = Direction::Up + (action - KeyAction::WalkUp);
    if (interactMode || game.player.aiming) {
        // Choosing where to interact and moving the aim end the frame's update.
        directionRepeat.Stop();
        DirectionKey(direction);
        return;
    }
    const auto before = PlayerPlace();
    const bool heldBack = DirectionKey(direction);
    // A step refused by a wall or a creature is not repeated: holding the key against a
    // wall would only fill the log with the refusal. One held back by the mud is: the
    // player keeps trying, so they can flee.
    if (game.settings.keyRepeat && (PlayerPlace() != before || heldBack))
        directionRepeat.Pressed(press.key, direction, press.downMs);
    else
        directionRepeat.Stop();
}

void PlayScreen::InteractKey(int, const KeyPress&) {
    directionRepeat.Stop();
    game.actionLog.Append("Which direction will you interact with?");
    interactMode = true;
}

void PlayScreen::FlashlightKey(int, const KeyPress&) {
    game.player.flashlightOn = !game.player.flashlightOn;
    PlaySound("click");
}

void PlayScreen::CraftingKey(int, const KeyPress&) {
    // The key closes the window it opened.
    if (uiState.craftingShown)
        CloseCrafting();
    else
        OpenCrafting();
}

void PlayScreen::EquipmentKey(int, const KeyPress&) {
    uiState.equipmentShown = !uiState.equipmentShown;
}

void PlayScreen::MapKey(int, const KeyPress&) {
    uiState.mapShown = !uiState.mapShown;
}

void PlayScreen::HelpKey(int, const KeyPress&) {
    uiState.helpShown = !uiState.helpShown;
}

void PlayScreen::SettingsKey(int, const KeyPress&) {
    uiState.settingsShown = !uiState.settingsShown;
}

void PlayScreen::DebugKey(int, const KeyPress&) {
    uiState.debugShown = !uiState.debugShown;
}

void PlayScreen::ConsoleKey(int, const KeyPress&) {
    uiState.consoleShown = !uiState.consoleShown;
    if (uiState.consoleShown) console.Opened();
}

void PlayScreen::PauseKey(int, const KeyPress&) {
    worldPause.Toggle();
}

void PlayScreen::WaitKey(int, const KeyPress&) {
    waitPressed = true;
}

void PlayScreen::RestKey(int, const KeyPress&) {
    restWindow.Toggle(game);
}

void PlayScreen::LookKey(int, const KeyPress&) {
    interactMode = false;
    directionRepeat.Stop();
    lookWindow.Begin(game.player.x_pos, game.player.y_pos);
}

void PlayScreen::LogOlderKey(int, const KeyPress&) {
    logWindow.Page(-1);
}

void PlayScreen::LogNewerKey(int, const KeyPress&) {
    logWindow.Page(1);
}
