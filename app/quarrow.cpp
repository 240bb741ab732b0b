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

    menu.backgrounds = LoadBackgrounds();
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
         game.nightMusicPath, "dat/sounds/rain.mp3", "dat/sounds/crickets.mp3",
         "dat/sounds/music/deep_caves.wav"});

    game.settings.xDist = 15;
    game.settings.yDist = 15;

    game.settings.sfxSound = engine.GetMasterVolume();
    // The player's own settings, for every game, over the defaults above.
    playerSettingsFile.path = CurrentGameFolders().settingsFile;
    if (playerSettingsFile.Load(game.settings)) engine.SetMasterVolume(game.settings.sfxSound);

    Saves::EnsureSavesFolder();

    devTools.Init();
    editor.Init(game.tileRegistry);

    LOG("Done!", kLogGreen);
}

bool Quarrow::CloseRequested() {
    if (leaveWithoutSave || gameState != GameState::Playing || play.isDead) return true;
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
    if (gameState == GameState::Playing && !leaveWithoutSave && !play.isDead && !SaveGame()) {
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
    play.FrameStarted();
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

    CurrentScreen().Keys(engine, keysFree);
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
    DrawPopupNotices();
    AnswerSaveFailed(saveFailedWindow.Draw());
    if (!uiState.settingsShown) controlsWindow.Close();
    if (controlsWindow.open)
        controlsWindow.Draw(game.settings.keys, windowPlacer);
    else if (uiState.settingsShown)
        DrawSettingsWindow();
    // The viewers open in a place of their own on every screen.
    devTools.DrawViewers(CurrentScreen().ViewerPlace(io.DisplaySize), uiState, game);
    CurrentScreen().Draw();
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
    CurrentScreen().AskForFrames(engine);
}

Screen& Quarrow::CurrentScreen() {
    switch (gameState) {
    case GameState::Playing: return play;
    case GameState::Editor: return editor;
    default: return menu;
    }
}
