#pragma once
// Runs whole headless UI frames of the application and clicks widgets by their
// label, feeding mouse events the way a player's clicks arrive.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tembrix/core/app.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"

class UiDriver {
  public:
    // Creates a UI context with a built font atlas (no renderer) of the given size.
    explicit UiDriver(float width = 1344.0f, float height = 723.0f) {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(width, height);
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~UiDriver() { ImGui::DestroyContext(context); }
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // One frame: `draw` runs inside it (normally the app's ImguiRender).
    void Frame(const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        ui::BeginRecording();
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }

    // One frame the way the engine runs it: the app's Update, then its UI, with no
    // BeginRecording, so whatever the widget records keep between frames stays kept.
    void EngineFrame(App& app, double deltaMs) {
        Engine::Instance().deltaMs = deltaMs;
        ImGui::GetIO().DeltaTime = static_cast<float>(deltaMs / 1000.0);
        app.Update();
        ImGui::NewFrame();
        app.ImguiRender();
        ImGui::Render();
    }

    // The recorded widget with this exact label (or label without its "##id" part)
    // in the last frame; the first match, optionally inside one window.
    std::optional<ui::WidgetRecord> Find(const std::string& label,
                                         const std::string& window = "") const {
        for (const auto& r : ui::Recorded()) {
            if (!window.empty() && r.window != window) continue;
            const std::string shown = r.label.substr(0, r.label.find("##"));
            if (r.label == label || shown == label) return r;
        }
        return std::nullopt;
    }

    bool Has(const std::string& label, const std::string& window = "") const {
        return Find(label, window).has_value();
    }

    // Clicks the widget drawn with `label` in the last frame: a frame with the mouse
    // over it and the button down, then a frame with the button released. Returns
    // false when no such widget was drawn.
    bool Click(const std::string& label, const std::function<void()>& draw,
               const std::string& window = "") {
        const auto found = Find(label, window);
        if (!found) return false;
        ImGuiIO& io = ImGui::GetIO();
        const ImVec2 at((found->min.x + found->max.x) * 0.5f, (found->min.y + found->max.y) * 0.5f);
        io.MousePos = at;
        Frame(draw);
        io.MouseDown[0] = true;
        Frame(draw);
        io.MouseDown[0] = false;
        Frame(draw);
        return true;
    }

    // The text the last frame put on the screen, read back from its draw lists: one
    // entry per line of text drawn in a window (named by `window`, or every window),
    // whatever drew it (plain text, a label, a list line). Glyphs are recognised by
    // where they sit in the font atlas, so this is what a player would read.
    std::vector<std::string> DrawnLines(const std::string& window = "") const {
        ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
        std::map<std::pair<float, float>, const ImFontGlyph*> byCorner;
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible) byCorner[{glyph.U0, glyph.V0}] = &glyph;
        std::vector<std::string> lines;
        const ImDrawData* data = ImGui::GetDrawData();
        if (!data) return lines;
        for (int l = 0; l < data->CmdListsCount; ++l) {
            const ImDrawList* list = data->CmdLists[l];
            const std::string owner = list->_OwnerName ? list->_OwnerName : "";
            if (!window.empty() && owner != window && owner.rfind(window + "/", 0) != 0) continue;
            std::string line;
            float penX = 0.0f, baseY = -1.0f;
            const auto& v = list->VtxBuffer;
            for (int i = 0; i + 3 < v.Size; ++i) {
                const auto found = byCorner.find({v[i].uv.x, v[i].uv.y});
                if (found == byCorner.end()) continue;
                const ImFontGlyph& g = *found->second;
                // A glyph is a quad of four corners in this order.
                if (v[i + 1].uv.x != g.U1 || v[i + 2].uv.y != g.V1 || v[i + 3].uv.x != g.U0)
                    continue;
                const float scale = (v[i + 1].pos.x - v[i].pos.x) / (g.X1 - g.X0);
                const float originX = v[i].pos.x - g.X0 * scale;
                const float originY = v[i].pos.y - g.Y0 * scale;
                if (!line.empty() && (std::fabs(originY - baseY) > 1.0f || originX < penX - 1.0f)) {
                    lines.push_back(line);
                    line.clear();
                } else if (!line.empty() && originX > penX + 1.0f) {
                    line += ' ';
                }
                if (g.Codepoint < 0x80)
                    line += static_cast<char>(g.Codepoint);
                else
                    line += '?';
                penX = originX + g.AdvanceX * scale;
                baseY = originY;
                i += 3;
            }
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }

    // True when some line the last frame drew (in `window`, or anywhere) contains `text`.
    bool Shows(const std::string& text, const std::string& window = "") const {
        for (const std::string& line : DrawnLines(window))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Types text into the focused text field (click it first).
    void Type(const std::string& text, const std::function<void()>& draw) {
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        Frame(draw);
    }

    ImGuiContext* context = nullptr;
};
