/*
 * Scales ImGui's style and font from a kept 100 % copy.
 */
#include "ui_scale.h"

int UiScale::Valid(int percent) {
    for (const int choice : kChoices)
        if (percent == choice) return percent;
    return 100;
}

void UiScale::Apply(int percent) {
    const float wanted = static_cast<float>(Valid(percent)) / 100.0f;
    ImGuiStyle& style = ImGui::GetStyle();
    if (!haveBase) {
        base = style;
        haveBase = true;
    }
    if (wanted == factor && ImGui::GetIO().FontGlobalScale == wanted) return;
    // ScaleAllSizes multiplies the present sizes: going from 125 to 150 % without this reset would
    // give about 187 %.
    style = base;
    style.ScaleAllSizes(wanted);
    ImGui::GetIO().FontGlobalScale = wanted;
    factor = wanted;
}
