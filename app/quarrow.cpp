// The application's frame cycle: window properties, start-up, shutdown, the keys of
// each frame and the order in which the windows of a frame are drawn.

#include "quarrow.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <imgui.h>

#include "map/lines.h"
#include "player/movement.h"
#include "save/save_folder.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"

namespace {

// The aim line covers the player's cell and at most this many cells beyond it.
constexpr int32_t kAimLineCells = 25;

// The tile the editor canvas starts with in every cell.
constexpr const char* kCanvasGround = "TILE_GRASS";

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
    return props;
}

void Quarrow::Init() {
    Engine& engine = Engine::Instance();

    editorCanvas = std::make_shared<Chunk>(ChunkCoord{0, 0});

    game.itemRegistry.Load();
    game.tileRegistry.Load();

    if (monitorHeight == 1440)
        game.settings.uiFontSize = 30.0f;
    else if (monitorHeight == 2160)
        game.settings.uiFontSize = 40.0f;
    else
        game.settings.uiFontSize = 16.0f;

    const Tile ground = game.tileRegistry.Make(kCanvasGround);
    for (int32_t x = 0; x < kChunkSize; ++x) {
        for (int32_t y = 0; y < kChunkSize; ++y) {
            Tile& cell = editorCanvas->At({x, y});
            cell.Become(ground);
            cell.localPos = {x, y};
        }
    }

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

    Saves::EnsureSavesFolder();

    previewLandNoise.SetNoiseType(NoiseType::ValueCubic);
    previewMoistureNoise.SetNoiseType(NoiseType::ValueCubic);
    previewLandNoise.SetFrequency(0.6f);
    previewMoistureNoise.SetFrequency(0.9f);
    previewLandNoise.SetSeed(std::rand() % 2147483647 + 1);
    previewMoistureNoise.SetSeed(std::rand() % 2147483647 + 1);

    LOG("Done!", kLogGreen);
}

void Quarrow::PlaySound(const std::string& name) const {
    PlayRegisteredSound(soundRegistry, name);
}

void Quarrow::Shutdown() {
    if (gameState == GameState::Playing) SaveGame();
}

void Quarrow::Update() {
    Engine& engine = Engine::Instance();
    // The logo belongs to the menu: elsewhere it would show through the gaps between
    // the panels.
    if (logo) logo->visible = gameState == GameState::Menu;
    if (engine.KeyPressedOnce(GLFW_KEY_END)) engine.window.showConsole = !engine.window.showConsole;

    if (gameState == GameState::Editor) {
        if (engine.KeyPressedOnce(GLFW_KEY_UP)) editorCursor.first -= 1;
        if (engine.KeyPressedOnce(GLFW_KEY_DOWN)) editorCursor.first += 1;
        if (engine.KeyPressedOnce(GLFW_KEY_LEFT)) editorCursor.second -= 1;
        if (engine.KeyPressedOnce(GLFW_KEY_RIGHT)) editorCursor.second += 1;
        // The cursor stays on the canvas, so painting never writes outside it.
        editorCursor.first = std::clamp(editorCursor.first, 0, kChunkSize - 1);
        editorCursor.second = std::clamp(editorCursor.second, 0, kChunkSize - 1);
        const int space = engine.keyStateSource  ? engine.keyStateSource(GLFW_KEY_SPACE)
                          : engine.window.handle ? glfwGetKey(engine.window.handle, GLFW_KEY_SPACE)
                                                 : GLFW_RELEASE;
        if (space == GLFW_PRESS && editorCanvas) {
            Tile& cell = editorCanvas->At(editorCursor);
            const LocalPos at = cell.localPos;
            cell = game.tileRegistry.Make(editorTile);
            cell.localPos = at;
        }
        return;
    }
    if (gameState != GameState::Playing) return;

    if (game.player.health <= 0.0f) {
        isDead = true;
        return;
    }

    if (uiState.consoleShown) {
        if (engine.KeyPressedOnce(GLFW_KEY_ENTER)) {
            const std::string line = consoleInput;
            LOG(line, kLogGreen);
            RunConsoleCommand(line);
            consoleInput[0] = '\0';
            historyCursor = -1;
        }
        if (engine.KeyPressedOnce(GLFW_KEY_UP) && !commandHistory.empty()) {
            historyCursor += 1;
            if (historyCursor >= static_cast<int>(commandHistory.size())) historyCursor = 0;
            const std::string& recalled = commandHistory[static_cast<size_t>(historyCursor)];
            const size_t length = std::min(recalled.size(), sizeof consoleInput - 1);
            recalled.copy(consoleInput, length);
            consoleInput[length] = '\0';
        }
    }

    if (engine.KeyPressedOnce(GLFW_KEY_GRAVE_ACCENT)) uiState.consoleShown = !uiState.consoleShown;

    if (!uiState.consoleShown && !uiState.craftingShown) {
        if (engine.KeyPressedOnce(GLFW_KEY_P)) uiState.debugShown = !uiState.debugShown;
        if (engine.KeyPressedOnce(GLFW_KEY_C)) uiState.craftingShown = true;
        if (engine.KeyPressedOnce(GLFW_KEY_H)) uiState.helpShown = !uiState.helpShown;
        if (engine.KeyPressedOnce(GLFW_KEY_I)) uiState.equipmentShown = !uiState.equipmentShown;
        if (engine.KeyPressedOnce(GLFW_KEY_ESCAPE)) uiState.settingsShown = !uiState.settingsShown;
        if (engine.KeyPressedOnce(GLFW_KEY_M)) uiState.mapShown = !uiState.mapShown;
    }

    if (uiState.consoleShown || uiState.craftingShown) return;

    game.world.Step();
    autosaver.Frame(game, engine.deltaMs);

    int direction = 0;
    if (engine.KeyPressedOnce(GLFW_KEY_UP) || engine.KeyPressedOnce(GLFW_KEY_W))
        direction = Direction::Up;
    else if (engine.KeyPressedOnce(GLFW_KEY_DOWN) || engine.KeyPressedOnce(GLFW_KEY_S))
        direction = Direction::Down;
    else if (engine.KeyPressedOnce(GLFW_KEY_LEFT) || engine.KeyPressedOnce(GLFW_KEY_A))
        direction = Direction::Left;
    else if (engine.KeyPressedOnce(GLFW_KEY_RIGHT) || engine.KeyPressedOnce(GLFW_KEY_D))
        direction = Direction::Right;

    if (direction != 0) {
        // Choosing where to interact and moving the aim end the frame's update.
        if (interactMode || game.player.aiming) {
            DirectionKey(direction);
            return;
        }
        DirectionKey(direction);
    } else if (engine.KeyPressedOnce(GLFW_KEY_E)) {
        game.actionLog.Append("Which direction will you interact with?");
        interactMode = true;
    } else if (engine.KeyPressedOnce(GLFW_KEY_F)) {
        game.player.flashlightOn = !game.player.flashlightOn;
        PlaySound("click");
    }

    if (game.player.aiming) RedrawAimLine();
    UpdateVisibleArea();
}

void Quarrow::DirectionKey(int direction) {
    Player& player = game.player;
    if (interactMode) {
        LocalPos cell{player.x_pos, player.y_pos};
        if (direction == Direction::Up) cell.first -= 1;
        if (direction == Direction::Down) cell.first += 1;
        if (direction == Direction::Left) cell.second -= 1;
        if (direction == Direction::Right) cell.second += 1;
        selection.tile = game.world.GetTile(cell);
        selection.item = nullptr;
        if (selection.tile) {
            // The definition of the loose item lying there; a tile without one has none.
            const auto found = game.itemRegistry.items.find(selection.tile->itemName);
            if (found != game.itemRegistry.items.end()) selection.item = &found->second;
        }
        interactMode = false;
        return;
    }
    StepContext context{game.world, game.inventory, game.actionLog, game.backgroundTint,
                        game.sounds};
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
    player.DirectionKey(direction, context);
    if (game.world.level != levelBefore) autosaver.StairsTaken();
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
}

void Quarrow::RunConsoleCommand(const std::string& line) {
    // The console's commands are not part of the game yet: the line is only kept in
    // the engine log (above) so nothing typed is lost.
    (void)line;
}

void Quarrow::Render() {}

void Quarrow::ImguiRender() {
    // The menus can be used with the keyboard; during play the keys belong to the
    // game. (Navigation needs the platform's key map, which a headless UI lacks.)
    ImGuiIO& io = ImGui::GetIO();
    if (gameState == GameState::Playing || io.KeyMap[ImGuiKey_Space] < 0)
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    else
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;

    // Work queued behind a "Loading..." frame runs before anything is drawn.
    loading.RunNextStep();
    DrawPopupNotices();
    if (uiState.settingsShown) DrawSettingsWindow();
    // The glyph and item viewers belong to the developer tools, which are not built;
    // their flags stay off.
    switch (gameState) {
    case GameState::Playing:
        DrawGameScreen();
        autosaver.DrawNote();
        break;
    case GameState::Menu: DrawMenuScreen(); break;
    default: break;
    }
    loading.Draw();
}
