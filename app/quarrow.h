#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "game.h"
#include "settings.h"
#include "tembrix/core/app.h"
#include "tembrix/objects/scene.h"
#include "ui_state.h"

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
    Selection selection;
    bool interactMode = false;
    bool isDead = false;
    std::vector<std::string> commandHistory;

    // --- the game --------------------------------------------------------------------------
    Game game;
    SoundRegistry soundRegistry = MakeSoundRegistry();
    Scene scene{"TEST"};
    std::shared_ptr<GameObject> logo;
    std::vector<Background> backgrounds;
    int chosenBackground = -1;

    // ===== Menus, saves, settings and character creation (menu_*.cpp) =====================
    // (members and operations of the main menu, the save slots, the settings window,
    // the popups and character creation are added here)

    // ===== Game screen: world view, panels, inventory and crafting windows (screen_*.cpp) ==
    // (members and operations of the game screen are added here)
    // The game screen of the Playing state: "Map", the death screen, then the panels.
    void DrawGameScreen();
};
