// The application's frame cycle: window properties, start-up, shutdown, the keys of
// each frame and the order in which the windows of a frame are drawn.

#include "quarrow.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <imgui.h>

#include "game_folders.h"
#include "map/lines.h"
#include "menu_layout.h"
#include "player/movement.h"
#include "save/save_folder.h"
#include "screen_layout.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"

namespace {

// The aim line covers the player's cell and at most this many cells beyond it.
constexpr int32_t kAimLineCells = 25;

// The play keys that act once per press: the four directions (their bound keys and
// the arrows), the interaction and the flashlight. Their presses are taken in the order
// they came, one a frame, so a quick tap, or a direction pressed while E is still down,
// is never lost.
enum PlayAction { kInteract = 5, kFlashlight = 6 };

// The action of a play key under the player's bindings: a direction (Direction::Up ..
// Right) or a PlayAction, or 0 for any other key.
int PlayKeyAction(const KeyBindings& keys, int key) {
    for (int action = KeyAction::WalkUp; action <= KeyAction::WalkRight; ++action)
        if (key == keys.Key(action) || key == kKeyActions[static_cast<size_t>(action)].fixedKey)
            return Direction::Up + (action - KeyAction::WalkUp);
    if (key == keys.Key(KeyAction::Interact)) return kInteract;
    if (key == keys.Key(KeyAction::Flashlight)) return kFlashlight;
    return 0;
}

// True while a text field of the UI has the keyboard: what is typed belongs to it and
// must not also act as a game or engine key (End, letters, arrows, BackSpace).
bool TextFieldHasKeyboard() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
}

} // namespace

WindowProperties Quarrow::GetWindowProperties() {
    const std::string glyphFont = ReadFontSettings().glyphFont;

    Engine::Instance().window.GetMonitorResolution(monitorWidth, monitorHeight);
    // Without a monitor mode (some virtual displays) size as for a 1080p screen.
    const int refWidth = monitorWidth > 0 ? monitorWidth : 1920;
    const int refHeight = monitorHeight > 0 ? monitorHeight : 1080;

    WindowProperties props;
    props.moveFromTitleBarOnly = true;
    props.dockingEnabled = true;
    props.viewportsEnabled = false;
    props.fontPaths = {"dat/fonts/" + glyphFont, "dat/fonts/VGA437.ttf"};
    props.fontNames = {"main", "ui"};
    props.fontSize = std::floor(static_cast<float>(refHeight) / 1080.0f * 16.0f);
    props.width = static_cast<int>(refWidth * 0.7);
    props.height = static_cast<int>(refHeight * 0.67);
    props.vsync = 0;
    props.clearColour = {0.5f, 0.5f, 0.5f, 1.0f};
    props.title = "Vellowmere";
    props.useFramebuffer = false;
    props.layoutFile = CurrentGameFolders().layoutFile;
    return props;
}

void Quarrow::Init() {
    Engine& engine = Engine::Instance();
    // A background save's result (the "Autosaved" note, held chunks let go) is taken
    // in the frame that follows it, even while the frame cycle rests.
    game.saveWriter.onFinished = [] { Engine::Instance().WakeFromAnyThread(); };

    game.itemRegistry.Load();
    game.tileRegistry.Load();

    if (monitorHeight == 1440)
        game.settings.uiFontSize = 30.0f;
    else if (monitorHeight == 2160)
        game.settings.uiFontSize = 40.0f;
    else
        game.settings.uiFontSize = 16.0f;

    engine.AddScene(&scene);
    // The logo is a textured sprite: it needs the window's OpenGL context, which a
    // run without a window (the headless UI tests) does not have.
    if (engine.window.handle) {
        scene.CreateObject("Box", {-0.5f, -0.25f}, {1.0f, 1.0f}, "res/logo.png");
        logo = scene.GetObject("Box");
    }

    backgrounds = LoadBackgrounds();
    // Slow work waits behind a shown "Loading..." frame when there is a window to show
    // it in.
    loading.showFrames = engine.window.handle != nullptr;

    uiState.statsShown = true;
    uiState.helpShown = true;
    uiState.equipmentShown = true;
    uiState.statsButtonLabel = "Close Stats";
    gameState = GameState::Menu;
    game.player.health = 100.0f;
    centerCamera = true;

    game.LoadContent();
    // The music tracks are long files: decode them beside the menu, so that starting
    // or loading a game does not wait for them.
    engine.audio.PreloadTracks(
        {"dat/sounds/music/ambient12.wav", "dat/sounds/music/night_zombos.wav", game.dayMusicPath,
         game.nightMusicPath, "dat/sounds/rain.mp3", "dat/sounds/crickets.mp3"});

    game.settings.xDist = 15;
    game.settings.yDist = 15;

    game.settings.sfxSound = engine.GetMasterVolume();
    // The player's own settings, for every game, over the defaults above.
    playerSettingsFile.path = CurrentGameFolders().settingsFile;
    if (playerSettingsFile.Load(game.settings)) engine.SetMasterVolume(game.settings.sfxSound);

    Saves::EnsureSavesFolder();

    devTools.Init(game.tileRegistry);

    LOG("Done!", kLogGreen);
}

bool Quarrow::CloseRequested() {
    if (leaveWithoutSave || gameState != GameState::Playing || isDead) return true;
    if (loading.showFrames) {
        // The save goes to the background writer; the window stays open behind the
        // "Saving..." note and closes once the save has been made (LeaveWhenSaved).
        const bool waiting = leaving.has_value();
        leaving = SaveFailedWindow::Leaving::Program;
        if (!waiting) {
            exitSaveStarted = false;
            LeaveWhenSaved();
        }
        return false;
    }
    if (SaveGame()) {
        leaveWithoutSave = true; // saved just now: the shutdown need not save again
        return true;
    }
    saveFailedWindow.Open(SaveFailedWindow::Leaving::Program, autosaver.FailureError());
    return false;
}

void Quarrow::PlaySound(const std::string& name) const {
    PlayRegisteredSound(soundRegistry, name);
}

void Quarrow::Shutdown() {
    frameMeter.Step("closing");
    // A stop asked for by the system (nobody there to answer a question) saves here.
    // (A dead player's game is not saved at all: nothing is lost then.)
    if (gameState == GameState::Playing && !leaveWithoutSave && !isDead && !SaveGame()) {
        LOG("The game could not be saved on the way out: the play since the last save is "
            "lost.",
            kLogRed);
        exitStatus = kSaveLostStatus;
    }
    // The last background save lands before the program ends.
    game.saveWriter.Wait();
    playerSettingsFile.Keep(game.settings);
    // The last frame's own presenting is a wait, as between frames.
    frameMeter.FrameStarted(Engine::Instance().window.presentMs);
    frameMeter.Report();
}

void Quarrow::Update() {
    Engine& engine = Engine::Instance();
    const bool worldResumes = !worldRanLastFrame;
    worldRanLastFrame = false;
    frameMeter.FrameStarted(engine.idleMs);
    engine.SetFrameCap(game.settings.frameRateCap);
    frameMeter.Fallback(gameState == GameState::Playing ? "play"
                        : gameState == GameState::Menu  ? "menu"
                                                        : "editor");
    // The logo belongs to the menu: elsewhere it would show through the gaps between
    // the panels.
    if (logo) logo->visible = gameState == GameState::Menu;
    // What is typed into a text field is not also read as keys; the world goes on.
    const bool keysFree = !TextFieldHasKeyboard();
    if (keysFree && engine.KeyPressedOnce(GLFW_KEY_END))
        engine.window.showConsole = !engine.window.showConsole;

    if (gameState == GameState::Editor) {
        if (keysFree) devTools.EditorKeys(engine, game.tileRegistry);
        return;
    }
    if (gameState != GameState::Playing) {
        StopPlayKeys();
        return;
    }

    if (game.player.health <= 0.0f) {
        if (!isDead) deathWindow.Died(game);
        isDead = true;
        StopPlayKeys();
        return;
    }
    // The world waits while the player decides about a save that failed, and while
    // the save of leaving the game (for the menu or out of the program) is being written.
    if (saveFailedWindow.IsOpen() || leaving) {
        directionRepeat.Stop();
        return;
    }

    // A key being chosen in the "Controls" window is for that window alone.
    if (keysFree && controlsWindow.CaptureKey(engine, game.settings.keys)) {
        StopPlayKeys();
        worldPause.Frame(game, true, false);
        return;
    }

    if (uiState.consoleShown) {
        // While the input line is being edited, the line itself acts on Enter and Up, in
        // order with the typed characters (the frame's key test would see a quick Enter
        // before characters still on their way to the line and run half a command).
        // Both tests still run so that the latch is cleared.
        const bool enter = engine.KeyPressedOnce(GLFW_KEY_ENTER) && keysFree;
        if (enter | console.TakeEnter()) console.Submit(game);
        if (engine.KeyPressedOnce(GLFW_KEY_UP) && keysFree) console.RecallOlder();
    }

    // The console's own line may hold the keyboard; the key still closes the console.
    if (((keysFree || uiState.consoleShown) &&
         engine.KeyPressedOnce(game.settings.keys.Key(KeyAction::Console))) |
        console.TakeGrave()) {
        uiState.consoleShown = !uiState.consoleShown;
        if (uiState.consoleShown) console.Opened();
    }

    const KeyBindings& keys = game.settings.keys;
    if (lookWindow.active) {
        if (keysFree && !uiState.consoleShown && !uiState.craftingShown) {
            LookKeys();
            return;
        }
        lookWindow.End();
    }
    bool waitPressed = false;
    if (keysFree && !uiState.consoleShown && !uiState.craftingShown) {
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Debug))) uiState.debugShown = !uiState.debugShown;
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Crafting))) OpenCrafting();
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Help))) uiState.helpShown = !uiState.helpShown;
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Equipment)))
            uiState.equipmentShown = !uiState.equipmentShown;
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Settings)))
            uiState.settingsShown = !uiState.settingsShown;
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Map))) uiState.mapShown = !uiState.mapShown;
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Pause))) worldPause.Toggle();
        waitPressed = engine.KeyPressedOnce(keys.Key(KeyAction::Wait));
        if (engine.KeyPressedOnce(keys.Key(KeyAction::LogOlder))) logWindow.Page(-1);
        if (engine.KeyPressedOnce(keys.Key(KeyAction::LogNewer))) logWindow.Page(1);
        if (engine.KeyPressedOnce(keys.Key(KeyAction::Look))) {
            interactMode = false;
            directionRepeat.Stop();
            lookWindow.Begin(game.player.x_pos, game.player.y_pos);
            worldPause.Frame(game, true, false);
            return;
        }
    }

    // The crafting key closes the window it opened, and so does Escape (the settings
    // stay shut meanwhile); a letter typed into the search is only typed.
    if (uiState.craftingShown && !uiState.consoleShown && keysFree &&
        (engine.KeyPressedOnce(keys.Key(KeyAction::Crafting)) |
         engine.KeyPressedOnce(GLFW_KEY_ESCAPE)))
        CloseCrafting();

    if (uiState.consoleShown || uiState.craftingShown) {
        travel.Stop();
        StopPlayKeys();
        return;
    }
    // A key pressed ends a travel, and does nothing else.
    if (travel.Active() && engine.keyPresses.Waiting() > 0) {
        travel.Stop();
        StopPlayKeys();
    }

    worldRanLastFrame = true;
    // The world waits while paused and while the settings window is open; a travel
    // walks on in time of its own.
    const bool ticked =
        worldPause.Frame(game, uiState.settingsShown, waitPressed, travel.Active());
    if (!game.world.leftChunks.empty()) frameMeter.Label("chunk crossing");
    if (autosaver.Frame(game, worldResumes ? 0.0 : engine.deltaMs)) frameMeter.Label("autosave");

    if (keysFree)
        PlayKeys(engine);
    else
        StopPlayKeys(); // the keys belong to a text field this frame
    // Danger the tick brought stops a travel before its next step; danger the
    // player's own step brought into view is seen after it.
    WatchForDanger();
    if (ticked && travel.Active()) TravelStep();
    if (game.player.aiming) RedrawAimLine();
    UpdateVisibleArea();
    WatchForDanger();
}

bool Quarrow::TravelTo(int32_t row, int32_t column) {
    if (isDead || game.player.aiming) return false;
    directionRepeat.Stop();
    interactMode = false;
    return travel.Begin(game, row, column);
}

void Quarrow::TravelStep() {
    const int direction = travel.NextStep(game);
    if (direction == 0) return;
    const auto before = PlayerPlace();
    DirectionKey(direction);
    if (PlayerPlace() == before || travel.Reached(game)) travel.Stop();
}

void Quarrow::WatchForDanger() {
    const std::string danger = dangerWatch.Look(game);
    if (danger.empty()) return;
    const bool pauses = game.settings.pauseOnDanger && !worldPause.paused;
    if (travel.Active()) {
        travel.Stop();
        if (!pauses) game.actionLog.Append("You stop: " + danger + ".");
    }
    if (pauses) worldPause.PauseFor(game, danger);
}

void Quarrow::PlayKeys(Engine& engine) {
    KeyPress press;
    while (engine.keyPresses.TakeNext(press)) {
        const int action = PlayKeyAction(game.settings.keys, press.key);
        if (action == 0) continue; // a key read elsewhere
        if (action == kInteract) {
            directionRepeat.Stop();
            game.actionLog.Append("Which direction will you interact with?");
            interactMode = true;
        } else if (action == kFlashlight) {
            game.player.flashlightOn = !game.player.flashlightOn;
            PlaySound("click");
        } else if (interactMode || game.player.aiming) {
            // Choosing where to interact and moving the aim end the frame's update.
            directionRepeat.Stop();
            DirectionKey(action);
            return;
        } else {
            const auto before = PlayerPlace();
            const bool heldBack = DirectionKey(action);
            // A step refused by a wall or a creature is not repeated: holding the key
            // against a wall would only fill the log with the refusal. One held back by
            // the mud is: the player keeps trying, so they can flee.
            if (game.settings.keyRepeat && (PlayerPlace() != before || heldBack))
                directionRepeat.Pressed(press.key, action, press.downMs);
            else
                directionRepeat.Stop();
        }
        return; // one press a frame; the next waits for the next frame
    }
    // No press this frame: a direction key still held keeps walking. Whether it is held
    // is known as of the last reading of the window's events, which is the time that
    // counts (a key let go since then will be seen released next frame).
    const KeyPresses& keys = engine.keyPresses;
    const int repeated =
        game.settings.keyRepeat
            ? directionRepeat.Step(keys.IsDown(directionRepeat.Key()), keys.StatesKnownAtMs())
            : 0;
    if (repeated == 0) return;
    const auto before = PlayerPlace();
    const bool heldBack = !interactMode && !game.player.aiming && DirectionKey(repeated);
    if (PlayerPlace() == before && !heldBack) directionRepeat.Stop();
}

void Quarrow::StopPlayKeys() {
    directionRepeat.Stop();
    Engine::Instance().keyPresses.DropWaiting();
}

void Quarrow::LookKeys() {
    Engine& engine = Engine::Instance();
    const KeyBindings& keys = game.settings.keys;
    StopPlayKeys();
    // Escape leaves the look as well as the look key, whatever the settings key is.
    const bool leave = engine.KeyPressedOnce(keys.Key(KeyAction::Look)) |
                       engine.KeyPressedOnce(GLFW_KEY_ESCAPE);
    if (leave) {
        lookWindow.End();
    } else {
        for (int action = KeyAction::WalkUp; action <= KeyAction::WalkRight; ++action) {
            const int fixed = kKeyActions[static_cast<size_t>(action)].fixedKey;
            if (!engine.KeyPressedOnce(fixed) && !engine.KeyPressedOnce(keys.Key(action))) continue;
            lookWindow.Move(Direction::Up + (action - KeyAction::WalkUp), viewRowStart, viewRowEnd,
                            viewColStart, viewColEnd);
            break;
        }
        // Enter walks to the cell under the cursor.
        if (engine.KeyPressedOnce(GLFW_KEY_ENTER) | engine.KeyPressedOnce(GLFW_KEY_KP_ENTER)) {
            lookWindow.End();
            TravelTo(lookWindow.row, lookWindow.column);
        }
    }
    worldPause.Frame(game, true, false);
    UpdateVisibleArea();
}

std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> Quarrow::PlayerPlace() const {
    return {game.player.x_pos, game.player.y_pos, game.world.currentChunk.first,
            game.world.currentChunk.second, game.world.level};
}

bool Quarrow::DirectionKey(int direction) {
    Player& player = game.player;
    if (interactMode) {
        selection.tile = game.world.GetTile(CellTowards({player.x_pos, player.y_pos}, direction));
        selection.item = nullptr;
        if (selection.tile) {
            // The definition of the loose item lying there; a tile without one has none.
            const auto found = game.itemRegistry.items.find(selection.tile->itemName);
            if (found != game.itemRegistry.items.end()) selection.item = &found->second;
        }
        // A trade belongs to the person it was begun with.
        peoplePanel.EndTrade(uiState);
        peoplePanel.Selected(game, selection.tile);
        interactMode = false;
        return false;
    }
    StepContext context{game.world, game.inventory, game.actionLog, game.backgroundTint,
                        game.sounds};
    // The step's chances (stuck in mud) come from the game's own generator.
    context.draw = game.world.draw;
    context.stormActive = game.world.clock.StormActive();
    context.dayMusicPath = game.dayMusicPath;
    context.musicVolume = game.settings.musicSound;
    // While aiming the key moves the aim target; otherwise the player steps and the
    // selection and any trade on it end.
    if (!player.aiming) {
        selection.Clear();
        uiState.tradeMode = false;
    }
    const int32_t levelBefore = game.world.level;
    const ChunkCoord chunkBefore = game.world.currentChunk;
    // Every step, blow or push takes time; a step refused by a wall takes none.
    const bool takesTime = !player.aiming && !player.movementLocked &&
                           !StepMeetsWall(game.world, player, direction);
    player.DirectionKey(direction, context);
    // A travel's steps are already paced by the ticks.
    if (takesTime && !travel.Active()) worldPause.TookTime(game);
    if (game.world.level != levelBefore) autosaver.StairsTaken();
    if (game.world.currentChunk != chunkBefore) frameMeter.Label("chunk crossing");
    return context.heldBack;
}

void Quarrow::RedrawAimLine() {
    World& world = game.world;
    for (const LocalPos& cell : world.markedCells) {
        if (cell.first >= 0 && cell.first < kChunkSize && cell.second >= 0 &&
            cell.second < kChunkSize &&
            world.effectGrid[cell.first][cell.second] == Effect::AimLine)
            world.effectGrid[cell.first][cell.second] = Effect::None;
    }
    world.markedCells.clear();
    const Player& player = game.player;
    world.MarkCells(StraightLine({player.x_pos, player.y_pos}, player.aimTarget, kAimLineCells),
                    Effect::AimLine);
}

void Quarrow::UpdateVisibleArea() {
    if (centerCamera) {
        const Player& player = game.player;
        viewRowStart = player.x_pos - game.settings.xDist;
        viewRowEnd = player.x_pos + game.settings.xDist;
        viewColStart = player.y_pos - game.settings.yDist;
        viewColEnd = player.y_pos + game.settings.yDist;
    } else {
        viewRowStart = 0;
        viewRowEnd = kChunkSize;
        viewColStart = 0;
        viewColEnd = kChunkSize;
    }
    // The rules log only what happens where the player can see it.
    game.world.shownCells = {viewRowStart, viewRowEnd, viewColStart, viewColEnd};
}

void Quarrow::Render() {}

void Quarrow::ImguiRender() {
    // The menus can be used with the keyboard; during play and in the structure editor
    // (arrows and Space paint the canvas) the keys belong to the game. (Navigation needs
    // the platform's key map, which a headless UI lacks.)
    ImGuiIO& io = ImGui::GetIO();
    if (gameState != GameState::Menu || io.KeyMap[ImGuiKey_Space] < 0)
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    else
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;

    uiScale.Apply(game.settings.scalePercent);
    // Work queued behind a "Loading..." frame runs before anything is drawn.
    loading.RunNextStep();
    mapFlickers = false;
    DrawPopupNotices();
    AnswerSaveFailed(saveFailedWindow.Draw());
    if (!uiState.settingsShown) controlsWindow.Close();
    if (controlsWindow.open)
        controlsWindow.Draw(game.settings.keys, windowPlacer);
    else if (uiState.settingsShown)
        DrawSettingsWindow();
    // The viewers open in a place of their own on every screen.
    const ImVec2 display = io.DisplaySize;
    PanelRect viewerPlace;
    if (gameState == GameState::Playing) {
        const auto [mapW, mapH] = MapWindowSize();
        viewerPlace =
            ComputeGameScreenLayout(display, ImVec2(mapW, mapH), OpenPanels(), uiScale.Factor())
                .viewer;
    } else if (gameState == GameState::Menu) {
        viewerPlace =
            menu_layout::ComputeTools(
                display, menu_layout::LogoRect(display, sceneViewport, io.DisplayFramebufferScale))
                .viewer;
    } else {
        viewerPlace = ComputeEditorLayout(display).viewer;
    }
    devTools.DrawViewers(viewerPlace, uiState, game);
    switch (gameState) {
    case GameState::Playing:
        GiveHints();
        DrawGameScreen();
        autosaver.DrawNote();
        break;
    case GameState::Menu: DrawMenuScreen(); break;
    case GameState::Editor:
        devTools.DrawStructureEditor(game, uiState, gameState, showShadows);
        break;
    default: break;
    }
    loading.Draw();
    layoutRecord.EndOfFrame();
    // A changed setting is written once the slider or button is let go.
    if (!ImGui::IsAnyMouseDown()) playerSettingsFile.Keep(game.settings);
    AskForFrames();
}

void Quarrow::AskForFrames() {
    Engine& engine = Engine::Instance();
    // Work behind the "Loading..." note runs one step a frame; a new arrangement of
    // the windows is written once it has stayed for a few frames.
    if (loading.Active() || layoutRecord.Settling()) engine.FrameDueIn(0.0);
    // Fire, strange liquids and smoke take new colours while they are in view.
    if (mapFlickers) engine.FrameDueIn(World::kFlickerMs);
    if (gameState != GameState::Playing || isDead || uiState.consoleShown ||
        uiState.craftingShown)
        return;
    // The world runs: its next tick or effect step, the held key's next step and the
    // autosave note's fading.
    engine.FrameDueIn(game.world.MsToNextChange());
    if (game.settings.keyRepeat && directionRepeat.Key() >= 0)
        engine.FrameDueIn(directionRepeat.MsToNextStep(engine.NowMs()));
    // The note's fade is drawn at the pace of the engine's colour fades.
    if (const double note = autosaver.MsToNoteChange(); note >= 0.0)
        engine.FrameDueIn(std::max(note, Engine::kFadeFrameMs));
}
