#pragma once
// Thin wrappers over the UI library's interactive widgets. Each records its label and
// on-screen rectangle for the current frame, so tests (and tools) can find a widget
// by its label and click it the way a player would.

#include <imgui.h>
#include <string>
#include <vector>

namespace ui {

struct WidgetRecord {
    std::string label;  // the label as passed, including any "##id" suffix
    std::string window; // the window it was drawn in
    ImVec2 min;
    ImVec2 max;
};

// Widgets drawn in the latest UI frame that drew any (BeginRecording empties the list
// at once; a new frame's first widget empties it too, so it never outgrows a frame).
const std::vector<WidgetRecord>& Recorded();
void BeginRecording();
// Adds the last drawn item under `label`.
void RecordLastItem(const char* label);

bool Button(const char* label, const ImVec2& size = ImVec2(0, 0));
bool Selectable(const char* label, bool selected = false, ImGuiSelectableFlags flags = 0,
                const ImVec2& size = ImVec2(0, 0));
bool RadioButton(const char* label, bool active);
bool Checkbox(const char* label, bool* value);
bool InputText(const char* label, char* buffer, size_t size, ImGuiInputTextFlags flags = 0);
bool InputInt(const char* label, int* value, int step = 1, int stepFast = 100);
bool InputFloat(const char* label, float* value, float step = 0.0f, float stepFast = 0.0f,
                const char* format = "%.3f");
bool SliderInt(const char* label, int* value, int min, int max, const char* format = "%d");
bool SliderFloat(const char* label, float* value, float min, float max,
                 const char* format = "%.3f");
bool DragFloat(const char* label, float* value, float speed, float min, float max,
               const char* format = "%.3f");
bool CollapsingHeader(const char* label, ImGuiTreeNodeFlags flags = 0);

// A number as the player reads it: rounded to at most two decimals, without trailing
// zeros ("3.1", "10", "6.15"; never "6.150001").
std::string Decimal(double value);

} // namespace ui
