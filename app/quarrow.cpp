#include "quarrow.h"

#include <GLFW/glfw3.h>
#include <cmath>
#include <imgui.h>

#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

WindowProperties Quarrow::GetWindowProperties() {
    EidDocument fonts;
    Eid::ReadSection("dat/eid/game_settings.eid", "FONTS", fonts, false);
    const std::string glyphFont = Eid::GetString(fonts, "glyph_font");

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
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    Engine::Instance().AddScene(&scene);
    scene.CreateObject("Box", {-0.5f, -0.25f}, {1.0f, 1.0f}, "res/logo.png");
    logo = scene.GetObject("Box");
    backgrounds = LoadBackgrounds();
    gameState = 1;
    game.LoadContent();
    LOG("Done!", kLogGreen);
}

void Quarrow::PlaySound(const std::string& name) const {
    PlayRegisteredSound(soundRegistry, name);
}

void Quarrow::Shutdown() {}

void Quarrow::Update() {
    Engine& engine = Engine::Instance();
    if (engine.KeyPressedOnce(GLFW_KEY_END)) engine.window.showConsole = !engine.window.showConsole;
}

void Quarrow::Render() {}

void Quarrow::ImguiRender() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_FirstUseEver,
                            ImVec2(0.5f, 0.5f));
    ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    if (ImFont* ui = Engine::Instance().GetFont("ui")) ImGui::PushFont(ui);
    ImGui::TextUnformatted("Vellowmere");
    ImGui::Separator();
    ImGui::TextUnformatted("Press End for the engine console.");
    if (Engine::Instance().GetFont("ui")) ImGui::PopFont();
    ImGui::End();
}
