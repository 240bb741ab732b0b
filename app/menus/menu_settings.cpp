// The "Settings" window and the popup notices, both drawn in every state.

#include <algorithm>
#include <imgui.h>
#include <string>

#include "game_folders.h"
#include "quarrow.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"

void Quarrow::DrawSettingsWindow() {
    ImFont* font = Engine::Instance().GetFont("ui");
    if (font) ImGui::PushFont(font);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float width = std::clamp(display.x * 0.36f, 360.0f, 640.0f);
    windowPlacer.PlaceAt("Settings", ImVec2(display.x * 0.5f, display.y * 0.5f),
                         ImVec2(0.5f, 0.5f));
    // Opaque, so the game screen behind does not show through the controls.
    ImGui::SetNextWindowBgAlpha(1.0f);
    // At a large scale on a small screen the contents outgrow the display: the window
    // stays inside it and scrolls.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                        ImVec2(display.x - 8.0f, display.y - 8.0f));
    // The window fits its contents, which grow while the debug window is open.
    ImGui::Begin("Settings", &uiState.settingsShown,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    WindowPlacer::KeepInsideDisplay();
    const float inner = width - ImGui::GetStyle().WindowPadding.x * 2.0f;
    ImGui::PushItemWidth(inner * 0.5f);

    const float half = (inner - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
    if (ui::Button("Save Game", ImVec2(half, 0.0f))) {
        PlaySound("crunchy_click");
        AskToSave();
    }
    ImGui::SameLine();
    if (ui::Button("Exit to Menu", ImVec2(half, 0.0f))) {
        PlaySound("crunchy_click");
        loading.Begin({[this] {
            frameMeter.Step("leaving a game");
            ExitToMenu();
        }});
    }

    PlayerSettings& settings = game.settings;
    ImGui::TextUnformatted("\n--Saving--");
    Autosaver::DrawSetting(settings.autosaveMinutes);
    // Where the saves are, for a player who wants to copy or back them up; a long path
    // wraps inside the window instead of widening it.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
    const std::string savesAt = "Saves are kept in " + SavesFolderShown();
    ImGui::TextUnformatted(savesAt.c_str());
    ui::RecordLastItem(savesAt.c_str());
    ImGui::PopTextWrapPos();
    // The seed of the world being played, for sharing it.
    if (gameState == GameState::Playing) {
        const World& world = game.world;
        WorldSeedField::DrawCurrent({world.landSeed, world.temperatureSeed, world.moistureSeed});
    }

    ImGui::TextUnformatted("\n--UI Settings--");
    ui::SliderInt("View Distance (Width)", &settings.yDist, 5, 40, "%d");
    ui::SliderInt("View Distance (Height)", &settings.xDist, 5, 40, "%d");
    ui::SliderFloat("Font Size ", &settings.uiFontSize, 8.0f, 64.0f, "%.2f");
    ImGui::TextUnformatted("Scale");
    for (const int percent : UiScale::kChoices) {
        ImGui::SameLine();
        const std::string label = std::to_string(percent) + " %";
        if (ui::RadioButton(label.c_str(), settings.scalePercent == percent))
            settings.scalePercent = percent;
    }

    ImGui::TextUnformatted("\n--Sound Settings--");
    float sfx = settings.sfxSound;
    if (ui::SliderFloat("SFX Volume Level", &sfx, 0.0f, 1.0f, "%.2f")) SetSfxVolume(sfx);
    float music = settings.musicSound;
    if (ui::SliderFloat("Music Volume Level", &music, 0.0f, 1.0f, "%.2f")) SetMusicVolume(music);

    ImGui::TextUnformatted("\n--Graphics Settings--");
    // Two short switches share a line, so the window stays short enough to open over
    // the map without reaching the bottom of the screen.
    if (game.world.level == Level::Ground) {
        if (ui::RadioButton("Center camera on Player", centerCamera)) centerCamera = !centerCamera;
        ImGui::SameLine();
    }
    if (ui::RadioButton("Show Shadows", showShadows)) showShadows = !showShadows;
    // Frames are drawn only when the picture changes, and then at most this often.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Frame Rate Cap");
    for (const int32_t cap : kFrameRateCaps) {
        ImGui::SameLine();
        const std::string label = cap == 0 ? std::string("Unlimited") : std::to_string(cap);
        if (ui::RadioButton(label.c_str(), settings.frameRateCap == cap))
            settings.frameRateCap = cap;
    }

    ImGui::TextUnformatted("\n--Controls--");
    // In grey: it opens a window rather than acting, unlike "Save Game" and "Exit to Menu".
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.30f, 0.30f, 0.33f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.40f, 0.40f, 0.44f, 1.0f));
    if (ui::Button("Controls...")) {
        PlaySound("crunchy_click");
        controlsWindow.open = true;
    }
    ImGui::PopStyleColor(2);
    if (ui::RadioButton("Keep walking while a direction key is held", settings.keyRepeat))
        settings.keyRepeat = !settings.keyRepeat;
    if (ui::RadioButton("Start each game paused (turn by turn)", settings.startPaused))
        settings.startPaused = !settings.startPaused;
    if (ui::RadioButton("Pause when danger appears", settings.pauseOnDanger))
        settings.pauseOnDanger = !settings.pauseOnDanger;
    // Short lines in the log for a first game, each once (see hints.h); on the line
    // above's right, so the window stays short enough to open over the map.
    ImGui::SameLine();
    if (ui::RadioButton("Hints", settings.hints)) settings.hints = !settings.hints;

    if (uiState.debugShown) {
        ImGui::TextUnformatted("\n--Debug Settings--");
        ui::DragFloat("Vignette Strength", &game.world.clock.vignetteStrength, 0.1f, 0.0f, 2.0f,
                      "%.2f");
        ui::SliderInt("Y Separator Value", &settings.ySep, 0, 20, "%d");
    }

    ImGui::PopItemWidth();
    ImGui::End();
    if (font) ImGui::PopFont();
}

void Quarrow::DrawPopupNotices() {
    if (uiState.popups.empty()) return;
    ImFont* font = Engine::Instance().GetFont("ui");
    if (font) ImGui::PushFont(font);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Notices open in the middle, each a little below the one before, in front of
    // everything else.
    float offset = 0.0f;
    std::string closed;
    for (const auto& [title, text] : uiState.popups) {
        const ImVec2 centre(display.x * 0.5f, display.y * 0.5f);
        windowPlacer.PlaceAt(title.c_str(), ImVec2(centre.x, centre.y + offset),
                             ImVec2(0.5f, 0.5f));
        offset += ImGui::GetFrameHeightWithSpacing() * 3.0f;
        ImGui::SetNextWindowBgAlpha(1.0f);
        ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
        if (ImGui::IsWindowAppearing()) ImGui::SetWindowFocus();
        ImGui::TextUnformatted(text.c_str());
        if (ui::Button("Close", ImVec2(ImGui::GetContentRegionAvail().x, 0.0f))) closed = title;
        ImGui::End();
    }
    if (!closed.empty()) uiState.popups.erase(closed);
    if (font) ImGui::PopFont();
}
