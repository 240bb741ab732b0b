/*
 * Edits a world seed as text in a fixed buffer, showing the code that text gives, and displays
 * given seeds as a code the player can copy.
 */
#include "world_seed_field.h"

#include <algorithm>
#include <cstring>
#include <imgui.h>

#include "ui_widgets.h"

void WorldSeedField::Draw(float width) {
    const char* label = "World Seed";
    // The label is drawn to the right of the box, so its width and the gap come off for both to
    // fit in `width`.
    ImGui::PushItemWidth(width - ImGui::CalcTextSize(label).x -
                         ImGui::GetStyle().ItemInnerSpacing.x);
    ui::InputText(label, text, sizeof text);
    ImGui::PopItemWidth();
    // What the text gives, so a player sees that "42" and " 42" are one world.
    if (const auto seeds = Seeds())
        ImGui::TextDisabled("Seed code %s", WorldSeedCode(*seeds).c_str());
    else
        ImGui::TextDisabled("Empty: a random world.");
}

void WorldSeedField::Set(const std::string& value) {
    // Keeps one byte for the terminator; a longer value is cut, counted in bytes.
    const size_t length = std::min(value.size(), sizeof text - 1);
    std::memcpy(text, value.data(), length);
    text[length] = '\0';
}

void WorldSeedField::DrawCurrent(const WorldSeeds& seeds) {
    // Made once, so the code shown and the code copied are the same.
    const std::string code = WorldSeedCode(seeds);
    ImGui::Text("World Seed: %s", code.c_str());
    ImGui::SameLine();
    if (ui::Button("Copy Seed")) ImGui::SetClipboardText(code.c_str());
}
