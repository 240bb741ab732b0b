/*
 * Lists the play actions with their keys and lets the player rebind one at a time. The shared
 * state is waitingFor: a click in Draw sets it to an action's index, CaptureKey looks for a held
 * key while it is set, and Offer tries the binding and puts it back to -1. Offer leaves its
 * outcome in message, which Draw prints under the list.
 */
#include "controls_window.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include "tembrix/core/engine.h"
#include "ui_widgets.h"

void ControlsWindow::Draw(KeyBindings& keys, WindowPlacer& placer) {
    // The text font of the settings window it stands in for.
    ImFont* font = Engine::Instance().GetFont("ui");
    if (font) ImGui::PushFont(font);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    placer.PlaceAt("Controls", ImVec2(display.x * 0.5f, display.y * 0.5f), ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(1.0f);
    // Inside the display at any scale; the list scrolls when it does not fit.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                        ImVec2(display.x - 8.0f, display.y - 8.0f));
    bool stayOpen = true;
    ImGui::Begin("Controls", &stayOpen,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    WindowPlacer::KeepInsideDisplay();
    // Measured after the font is pushed, so both columns follow its size.
    const float nameWidth = ImGui::CalcTextSize("Scroll log forward").x + 24.0f;
    const float keyWidth = ImGui::CalcTextSize("Keypad Enter").x + 24.0f;
    for (int action = 0; action < KeyAction::Count; ++action) {
        const KeyActionInfo& info = kKeyActions[static_cast<size_t>(action)];
        ImGui::TextUnformatted(info.name);
        ImGui::SameLine(nameWidth);
        // ImGui derives a button's identity from the whole label, so the hidden suffix keeps
        // buttons with equal text apart.
        const std::string label =
            (waitingFor == action ? std::string("Press a key...") : KeyName(keys.Key(action))) +
            "##key_" + info.settingKey;
        if (ui::Button(label.c_str(), ImVec2(keyWidth, 0.0f))) {
            waitingFor = action;
            message.clear();
        }
        if (info.fixedKey >= 0) {
            ImGui::SameLine();
            ImGui::TextDisabled("or %s", KeyName(info.fixedKey).c_str());
        }
    }
    ImGui::Spacing();
    if (ui::Button("Reset to defaults")) {
        keys.ResetToDefaults();
        waitingFor = -1;
        message = "The default keys are back.";
    }
    ImGui::SameLine();
    if (ui::Button("Close##controls")) stayOpen = false;
    if (!message.empty()) ImGui::TextWrapped("%s", message.c_str());
    ImGui::End();
    if (font) ImGui::PopFont();
    // The title bar's cross and the "Close" button both end here, which also drops a pending wait.
    if (!stayOpen) Close();
}

void ControlsWindow::Offer(KeyBindings& keys, int key) {
    if (waitingFor < 0) return;
    std::string refusal;
    if (keys.Bind(waitingFor, key, refusal))
        message = std::string(kKeyActions[static_cast<size_t>(waitingFor)].name) + ": " + KeyName(key);
    else
        message = refusal;
    // A refusal ends the wait too, so another try needs a new click.
    waitingFor = -1;
}

bool ControlsWindow::CaptureKey(Engine& engine, KeyBindings& keys) {
    if (!open || waitingFor < 0) return false;
    // Codes are tried in ascending order: with A (65) and left Shift (340) both held, A is taken.
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        // A nameless key is passed over and the wait goes on; End gets through even without a
        // name.
        if (KeyName(key).empty() && key != GLFW_KEY_END) continue;
        if (!engine.KeyHeld(key)) continue;
        if (key == GLFW_KEY_ESCAPE) {
            waitingFor = -1;
            message.clear();
        } else {
            Offer(keys, key);
        }
        // Held until released, so the game does not also act on it.
        engine.keyLatched = true;
        engine.latchedKey = key;
        break;
    }
    return true;
}
