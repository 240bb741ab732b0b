// The menu screen: the "Menu" window with "New Game" and "Continue Game", the
// "New Game Menu" that creates a save, and the "Load Game Menu" that lists, loads
// and deletes saves.

#include "menu_screen.h"

#include <GLFW/glfw3.h>
#include <cstring>
#include <glad/gl.h>
#include <imgui.h>

#include "menu_layout.h"
#include "quarrow.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"

namespace {

const ImVec4 kDangerColour(0.6f, 0.1f, 0.1f, 1.0f);

// Copies a name into a text buffer, cut to what the buffer holds.
template <size_t N> void CopyToBuffer(char (&buffer)[N], const std::string& text) {
    const size_t length = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// The width left for a widget in `width` once its label is drawn beside it.
float LabelledWidth(float width, const char* label) {
    return width - ImGui::CalcTextSize(label).x - ImGui::GetStyle().ItemInnerSpacing.x;
}

// Where the menu windows open this frame.
menu_layout::Layout MenuLayout(const int viewport[4]) {
    const ImGuiIO& io = ImGui::GetIO();
    return menu_layout::Compute(io.DisplaySize, menu_layout::LogoRect(io.DisplaySize, viewport,
                                                                      io.DisplayFramebufferScale));
}

} // namespace

MenuScreen::MenuScreen(Quarrow& app)
    : app(app), game(app.game), uiState(app.uiState), windowPlacer(app.windowPlacer),
      loading(app.loading), frameMeter(app.frameMeter), gameState(app.gameState),
      devTools(app.devTools) {}

void MenuScreen::PlaySound(const std::string& name) const {
    app.PlaySound(name);
}

void MenuScreen::Keys(Engine&, bool) {
    // Presses made on the menu must not walk the player once a game starts.
    app.play.StopPlayKeys();
}

PanelRect MenuScreen::ViewerPlace(const ImVec2& display) {
    return menu_layout::ComputeTools(
               display, menu_layout::LogoRect(display, sceneViewport,
                                              ImGui::GetIO().DisplayFramebufferScale))
        .viewer;
}

void MenuScreen::DrawMenuScreen() {
    // The logo is drawn with whatever viewport the scene had; only a real window
    // has one to read.
    if (Engine::Instance().window.handle) glGetIntegerv(GL_VIEWPORT, sceneViewport);
    Engine& engine = Engine::Instance();
    ImFont* font = engine.GetFont("ui");
    if (font) ImGui::PushFont(font);
    if (engine.KeyPressedOnce(GLFW_KEY_GRAVE_ACCENT))
        devTools.debugMenuOpen = !devTools.debugMenuOpen;
    const ImGuiIO& io = ImGui::GetIO();
    const menu_layout::ToolPlaces tools = menu_layout::ComputeTools(
        io.DisplaySize,
        menu_layout::LogoRect(io.DisplaySize, sceneViewport, io.DisplayFramebufferScale));
    devTools.DrawMapGenPreview(tools.mapGen);
    if (devTools.debugMenuOpen)
        devTools.DrawDebugMenu(tools.debugMenu, game, uiState, gameState, app.soundRegistry);
    if (newGameMenuOpen) DrawNewGameMenu();
    if (loadGameMenuOpen) DrawLoadGameMenu();
    // Drawn on its own, not inside "Menu": a window begun inside another one kept the
    // clicks on "Menu"'s buttons from counting while it was open.
    if (characterCreationOpen) DrawCharacterCreation();
    const std::string restored = restoreBackupWindow.Draw(MenuLayout(sceneViewport).columnWidth);
    if (!restored.empty())
        loading.Begin({[this, restored] {
            frameMeter.Step("Load Save");
            LoadSave(restored);
        }});
    DrawMenuWindow();
    if (font) ImGui::PopFont();
}

void MenuScreen::DrawMenuWindow() {
    const menu_layout::Layout layout = MenuLayout(sceneViewport);
    // Placed by its top left corner: a centre pivot would be applied with the window's
    // size of the last frame, which is stale right after a resize.
    windowPlacer.PlaceAt("Menu",
                         ImVec2(layout.menuPos.x - layout.menuWidth * 0.5f, layout.menuPos.y));
    ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    const ImVec2 button(layout.menuButtonWidth, ImGui::GetFrameHeight() * 1.5f);
    if (ui::Button("New Game", button)) {
        PlaySound("crunchy_click");
        OpenMenuWindow(MenuWindow::NewGame);
    }
    if (ui::Button("Continue Game", button)) {
        PlaySound("crunchy_click");
        // Read the saves afresh each time the list is opened, so a save made earlier
        // in this run is listed too.
        saveListRead = false;
        OpenMenuWindow(MenuWindow::LoadGame);
    }
    ImGui::End();
}

void MenuScreen::OpenMenuWindow(MenuWindow window) {
    newGameMenuOpen = window == MenuWindow::NewGame;
    loadGameMenuOpen = window == MenuWindow::LoadGame;
    characterCreationOpen = window == MenuWindow::CharacterCreation;
}

void MenuScreen::DrawNewGameMenu() {
    const menu_layout::Layout layout = MenuLayout(sceneViewport);
    windowPlacer.PlaceAt("New Game Menu", layout.newGamePos);
    ImGui::Begin("New Game Menu", &newGameMenuOpen,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    const float width = layout.columnWidth - ImGui::GetStyle().WindowPadding.x * 2;
    // Both fields line up, sized by the longer label. The optional seed comes first,
    // so the name stays right above the button that uses it.
    const float field = LabelledWidth(width, "World Seed");
    worldSeedField.Draw(field);
    ImGui::PushItemWidth(field);
    ui::InputText("Save Name", saveNameBuffer, sizeof saveNameBuffer);
    ImGui::PopItemWidth();
    if (ui::Button("Create New Save", ImVec2(width, 0.0f))) {
        PlaySound("crunchy_click");
        const std::string name = saveNameBuffer;
        loading.Begin({[this, name] {
            frameMeter.Step("Create New Save");
            CreateSave(name);
        }});
    }
    ImGui::End();
}

void MenuScreen::DrawLoadGameMenu() {
    if (!saveListRead) RefreshSaveList();

    const menu_layout::Layout layout = MenuLayout(sceneViewport);
    windowPlacer.PlaceAt("Load Game Menu", layout.loadGamePos);
    ImGui::Begin("Load Game Menu", &loadGameMenuOpen,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = layout.columnWidth - style.WindowPadding.x * 2;

    const ImVec2 listSize(LabelledWidth(width, "Saves"),
                          ImGui::GetTextLineHeightWithSpacing() * 8 + style.FramePadding.y * 2);
    if (ImGui::BeginListBox("Saves", listSize)) {
        for (size_t i = 0; i < saveList.size(); ++i) {
            const bool selected = selectedSave == static_cast<int>(i);
            const std::string label = saveList[i] +
                                      (damagedSaves.count(saveList[i]) ? " (damaged)" : "") +
                                      "##save" + std::to_string(i);
            if (ui::Selectable(label.c_str(), selected)) {
                selectedSave = static_cast<int>(i);
                CopyToBuffer(saveNameBuffer, saveList[i]);
            }
        }
        ImGui::EndListBox();
    }

    ImGui::PushItemWidth(LabelledWidth(width, "Save Name"));
    ui::InputText("Save Name", saveNameBuffer, sizeof saveNameBuffer);
    ImGui::PopItemWidth();

    if (ui::Button("Load Save", ImVec2(width, 0.0f))) {
        PlaySound("crunchy_click");
        const std::string name = saveNameBuffer;
        loading.Begin({[this, name] {
            frameMeter.Step("Load Save");
            LoadSave(name);
        }});
    }

    ImGui::PushStyleColor(ImGuiCol_Button, kDangerColour);
    if (ui::Button("Delete Save", ImVec2(width, 0.0f))) deleteConfirmOpen = true;
    if (deleteConfirmOpen) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::TextWrapped(
            "Are you sure you want to delete this save? This action cannot be undone.");
        ImGui::PopTextWrapPos();
        if (ui::Button("CONFIRM", ImVec2(width, 0.0f))) {
            PlaySound("crunchy_click");
            DeleteSelectedSave();
        }
    }
    ImGui::PopStyleColor();
    ImGui::End();
}
