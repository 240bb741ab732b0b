#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "game.h"
#include "settings.h"
#include "tembrix/core/app.h"
#include "tembrix/objects/scene.h"

// The game's application. For now it opens the window, loads the content, shows the
// logo scene and a title window; the game screens plug in here.
class Quarrow : public App {
  public:
    int monitorWidth = 0;
    int monitorHeight = 0;
    int gameState = 0;

    WindowProperties GetWindowProperties() override;
    void Init() override;
    void Shutdown() override;
    void Update() override;
    void Render() override;
    void ImguiRender() override;

    // Plays the interface sound registered under `name`; unknown names play nothing.
    void PlaySound(const std::string& name) const;

    Scene scene{"TEST"};
    std::shared_ptr<GameObject> logo;

    Game game;
    SoundRegistry soundRegistry = MakeSoundRegistry();
    std::vector<Background> backgrounds;
    int chosenBackground = -1;
};
