/*
 * Draws ImGui widgets through thin wrappers that also note each one's label, window and screen
 * rectangle. A wrapper draws first, then RecordLastItem reads the rectangle back from ImGui and
 * appends it to one list shared by the whole program. The list is stamped with the ImGui context
 * and frame it belongs to, and a widget from another frame or context empties it first. Decimal
 * stands apart and turns numbers into short text.
 */
#include "ui_widgets.h"

#include <imgui_internal.h>

#include <cmath>
#include <cstdio>

namespace ui {
namespace {
std::vector<WidgetRecord>& Records() {
    static std::vector<WidgetRecord> records;
    return records;
}

// The UI frame the records belong to. The running game never calls BeginRecording,
// so the first widget of a new frame starts the list afresh: it holds one frame's
// widgets instead of every widget ever drawn.
struct RecordedFrame {
    const ImGuiContext* context = nullptr;
    // ImGui counts frames from 0, so -1 matches none and the first widget recorded starts a new
    // list.
    int frame = -1;
};

RecordedFrame& CurrentFrame() {
    static RecordedFrame current;
    return current;
}
} // namespace

// The reference is to the live list: recording another widget may clear it or move its elements,
// so copy what must last. Until a new frame's first widget, it still holds the earlier records.
const std::vector<WidgetRecord>& Recorded() {
    return Records();
}

void BeginRecording() {
    Records().clear();
    CurrentFrame() = RecordedFrame{};
}

// Must directly follow the widget's own call, because ImGui's item rectangle is that of the last
// item submitted.
void RecordLastItem(const char* label) {
    const RecordedFrame now{ImGui::GetCurrentContext(), ImGui::GetFrameCount()};
    RecordedFrame& current = CurrentFrame();
    if (now.context != current.context || now.frame != current.frame) {
        // clear() keeps the capacity: one frame's worth, reused every frame.
        Records().clear();
        current = now;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    Records().push_back(WidgetRecord{label, window ? window->Name : "", ImGui::GetItemRectMin(),
                                     ImGui::GetItemRectMax()});
}

bool Button(const char* label, const ImVec2& size) {
    // The result is kept in a local so that the widget is recorded before returning, pressed or
    // not.
    const bool pressed = ImGui::Button(label, size);
    RecordLastItem(label);
    return pressed;
}

bool Selectable(const char* label, bool selected, ImGuiSelectableFlags flags, const ImVec2& size) {
    const bool pressed = ImGui::Selectable(label, selected, flags, size);
    RecordLastItem(label);
    return pressed;
}

bool RadioButton(const char* label, bool active) {
    const bool pressed = ImGui::RadioButton(label, active);
    RecordLastItem(label);
    return pressed;
}

bool Checkbox(const char* label, bool* value) {
    const bool pressed = ImGui::Checkbox(label, value);
    RecordLastItem(label);
    return pressed;
}

bool InputText(const char* label, char* buffer, size_t size, ImGuiInputTextFlags flags) {
    const bool changed = ImGui::InputText(label, buffer, size, flags);
    RecordLastItem(label);
    return changed;
}

bool InputInt(const char* label, int* value, int step, int stepFast) {
    const bool changed = ImGui::InputInt(label, value, step, stepFast);
    RecordLastItem(label);
    return changed;
}

bool InputFloat(const char* label, float* value, float step, float stepFast, const char* format) {
    const bool changed = ImGui::InputFloat(label, value, step, stepFast, format);
    RecordLastItem(label);
    return changed;
}

bool SliderInt(const char* label, int* value, int min, int max, const char* format) {
    const bool changed = ImGui::SliderInt(label, value, min, max, format);
    RecordLastItem(label);
    return changed;
}

bool SliderFloat(const char* label, float* value, float min, float max, const char* format) {
    const bool changed = ImGui::SliderFloat(label, value, min, max, format);
    RecordLastItem(label);
    return changed;
}

bool DragFloat(const char* label, float* value, float speed, float min, float max,
               const char* format) {
    const bool changed = ImGui::DragFloat(label, value, speed, min, max, format);
    RecordLastItem(label);
    return changed;
}

bool CollapsingHeader(const char* label, ImGuiTreeNodeFlags flags) {
    const bool open = ImGui::CollapsingHeader(label, flags);
    RecordLastItem(label);
    return open;
}

} // namespace ui

// Gives at most two decimals without trailing zeros: 2.50 becomes "2.5". NaN, the one value
// unequal to itself, gives "0".
std::string ui::Decimal(double value) {
    if (!std::isfinite(value)) return value != value ? "0" : (value > 0 ? "inf" : "-inf");
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // 100.00 is cut to "100." and then "100"; the point stops the loop before the whole part's
    // zeros.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A small negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    if (out == "-0") out = "0";
    return out;
}
