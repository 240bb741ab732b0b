// The play screen's frame: the keys of a frame of play in the order they are read, the
// world's frame between them, the player's steps, travel, danger and the view.

#include "play_screen.h"

#include <GLFW/glfw3.h>
#include <algorithm>

#include "hints.h"
#include "map/lines.h"
#include "player/movement.h"
#include "quarrow.h"
#include "tembrix/core/engine.h"

namespace {

// The aim line covers the player's cell and at most this many cells beyond it.
constexpr int32_t kAimLineCells = 25;

} // namespace

PlayScreen::PlayScreen(Quarrow& app)
    : app(app), game(app.game), uiState(app.uiState), windowPlacer(app.windowPlacer),
      uiScale(app.uiScale), autosaver(app.autosaver), frameMeter(app.frameMeter),
      centerCamera(app.centerCamera), showShadows(app.showShadows) {}

float PlayScreen::GlyphSize() const {
    return app.GlyphSize();
}

void PlayScreen::PlaySound(const std::string& name) const {
    app.PlaySound(name);
}

void PlayScreen::FrameStarted() {
    worldResumes = !worldRanLastFrame;
    worldRanLastFrame = false;
}

void PlayScreen::Keys(Engine& engine, bool keysFree) {
    waitPressed = false;
    if (game.player.health <= 0.0f) {
        if (!isDead) deathWindow.Died(game);
        isDead = true;
        StopPlayKeys();
        return;
    }
    // The world waits while the player decides about a save that failed, and while
    // the save of leaving the game (for the menu or out of the program) is being written.
    if (app.saveFailedWindow.IsOpen() || app.leaving) {
        directionRepeat.Stop();
        return;
    }
    // While resting the world runs as fast as it can; the rest key or Escape stops it.
    if (restWindow.Resting()) {
        const int restKey = game.settings.keys.Key(KeyAction::Rest);
        restWindow.Frame(game, dangerWatch, worldPause,
                         keysFree && (engine.KeyPressedOnce(restKey) | engine.KeyPressedOnce(GLFW_KEY_ESCAPE)));
        StopPlayKeys();
        return;
    }

    // A key being chosen in the "Controls" window is for that window alone.
    if (keysFree && app.controlsWindow.CaptureKey(engine, game.settings.keys)) {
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

    // The keys read once a frame, the console's first: it may end the look.
    const bool wasLooking = lookWindow.active;
    PanelKeys(engine, keysFree);
    // The look key began the look: the world waits from this frame on.
    if (lookWindow.active && !wasLooking) {
        worldPause.Frame(game, true, false);
        return;
    }
    if (lookWindow.active) {
        if (keysFree && !uiState.consoleShown && !uiState.craftingShown) {
            LookKeys();
            return;
        }
        lookWindow.End();
    }

    // Escape closes the crafting window as well as its key (the settings stay shut
    // meanwhile); a letter typed into the search is only typed.
    if (uiState.craftingShown && !uiState.consoleShown && keysFree &&
        engine.KeyPressedOnce(GLFW_KEY_ESCAPE))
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

void PlayScreen::Draw() {
    mapFlickers = false;
    GiveHints();
    DrawGameScreen();
    autosaver.DrawNote();
}

PanelRect PlayScreen::ViewerPlace(const ImVec2& display) {
    const auto [mapW, mapH] = MapWindowSize();
    return ComputeGameScreenLayout(display, ImVec2(mapW, mapH), OpenPanels(), uiScale.Factor())
        .viewer;
}

void PlayScreen::AskForFrames(Engine& engine) {
    // Fire, strange liquids and smoke take new colours while they are in view.
    if (mapFlickers) engine.FrameDueIn(World::kFlickerMs);
    // A rest runs its ticks frame after frame.
    if (restWindow.Resting()) engine.FrameDueIn(0.0);
    if (isDead || uiState.consoleShown || uiState.craftingShown) return;
    // The world runs: its next tick or effect step, the held key's next step and the
    // autosave note's fading.
    engine.FrameDueIn(game.world.MsToNextChange());
    if (game.settings.keyRepeat && directionRepeat.Key() >= 0)
        engine.FrameDueIn(directionRepeat.MsToNextStep(engine.NowMs()));
    // The note's fade is drawn at the pace of the engine's colour fades.
    if (const double note = autosaver.MsToNoteChange(); note >= 0.0)
        engine.FrameDueIn(std::max(note, Engine::kFadeFrameMs));
}

bool PlayScreen::TravelTo(int32_t row, int32_t column) {
    if (isDead || game.player.aiming) return false;
    directionRepeat.Stop();
    interactMode = false;
    return travel.Begin(game, row, column);
}

void PlayScreen::TravelStep() {
    const int direction = travel.NextStep(game);
    if (direction == 0) return;
    const auto before = PlayerPlace();
    DirectionKey(direction);
    if (PlayerPlace() == before || travel.Reached(game)) travel.Stop();
}

void PlayScreen::WatchForDanger() {
    const std::string danger = dangerWatch.Look(game);
    if (danger.empty()) return;
    const bool pauses = game.settings.pauseOnDanger && !worldPause.paused;
    if (travel.Active()) {
        travel.Stop();
        if (!pauses) game.actionLog.Append("You stop: " + danger + ".");
    }
    if (pauses) worldPause.PauseFor(game, danger);
}

void PlayScreen::PlayKeys(Engine& engine) {
    KeyPress press;
    while (engine.keyPresses.TakeNext(press)) {
        const int action = game.settings.keys.Holder(press.key);
        const PlayKey* row = KeyRow(action);
        // A key of no action, or one read once a frame (PanelKeys).
        if (!row || row->reading != KeyReading::InOrder) continue;
        (this->*row->handler)(action, press);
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

void PlayScreen::StopPlayKeys() {
    directionRepeat.Stop();
    Engine::Instance().keyPresses.DropWaiting();
}

void PlayScreen::LookKeys() {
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

std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t> PlayScreen::PlayerPlace() const {
    return {game.player.x_pos, game.player.y_pos, game.world.currentChunk.first,
            game.world.currentChunk.second, game.world.level};
}

bool PlayScreen::DirectionKey(int direction) {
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

void PlayScreen::RedrawAimLine() {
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

void PlayScreen::UpdateVisibleArea() {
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


void PlayScreen::GiveHints() {
    if (isDead) return;
    if (greetingDue && !uiState.helpShown) {
        game.actionLog.Append("Press H to open the help menu.");
        greetingDue = false;
    }
    PlayerSettings& settings = game.settings;
    if (!settings.hints || settings.hintsShown == (1 << HintKind::Count) - 1) return;
    // The situations change with a tick, a step or what is carried: between those the
    // view need not be looked over again.
    const HintMoment now{
        game.world.timeOfDay, game.world.currentChunk,     game.player.x_pos,
        game.player.y_pos,    game.inventory.items.size(), game.inventory.carriedWeight,
        game.world.level};
    if (now == lastHintMoment) return;
    const int hint = NextHint(game, settings.hintsShown);
    // One line a frame: when another is due too, it is looked for in the next frame.
    if (hint < 0) {
        lastHintMoment = now;
        return;
    }
    game.actionLog.Append(HintLine(hint, settings.keys));
    settings.hintsShown = WithHintShown(settings.hintsShown, hint);
}

void PlayScreen::TintForPlayer() {
    game.backgroundTint.Follow(game.world, game.player.x_pos, game.player.y_pos,
                               game.world.clock.StormActive());
}
