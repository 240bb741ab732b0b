#include "world_seed_field.h"

#include <algorithm>
#include <cstring>
#include <imgui.h>

#include "ui_widgets.h"

void WorldSeedField::Draw(float fieldWidth) {
    ImGui::PushItemWidth(fieldWidth);
    ui::InputText("World Seed", text, sizeof text);
    ImGui::PopItemWidth();
    // What the text gives, so a player sees that "42" and " 42" are one world. The
    // line wraps under the field, so it never widens a narrow menu column.
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + fieldWidth + style.ItemInnerSpacing.x +
                           ImGui::CalcTextSize("World Seed").x);
    if (const auto seeds = Seeds())
        ImGui::TextDisabled("Seed code %s", WorldSeedCode(*seeds).c_str());
    else
        ImGui::TextDisabled("Empty: a random world.");
    ImGui::PopTextWrapPos();
}

void WorldSeedField::Set(const std::string& value) {
    const size_t length = std::min(value.size(), sizeof text - 1);
    std::memcpy(text, value.data(), length);
    text[length] = '\0';
}

void WorldSeedField::DrawCurrent(const WorldSeeds& seeds) {
    // A read-only field: the player can select the code and copy it with Ctrl+C.
    std::string code = WorldSeedCode(seeds);
    // Wide enough to show the whole code, at least as wide as the other fields.
    const float fit = ImGui::CalcTextSize(code.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::PushItemWidth(std::max(fit + 2.0f, ImGui::CalcItemWidth()));
    ui::InputText("World Seed", code.data(), code.size() + 1, ImGuiInputTextFlags_ReadOnly);
    ImGui::PopItemWidth();
}
