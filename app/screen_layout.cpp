#include "screen_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Narrowest useful panel column, and the log's smallest height.
constexpr float kMinColumn = 200.0f;
constexpr float kMinLog = 110.0f;
// Share of the width the map may take at most.
constexpr float kMapWidthShare = 0.56f;
// Height the stats panel needs for its bars and lines.
constexpr float kStatsHeight = 300.0f;
// Room the console leaves between its lower edge and the middle of the map.
constexpr float kConsoleClearance = 28.0f;

PanelRect Rect(float x, float y, float w, float h) {
    return PanelRect{ImVec2(x, y), ImVec2(std::max(w, 1.0f), std::max(h, 1.0f))};
}

// Splits a column from `top` to `bottom` into parts with the given shares of its height.
template <size_t N>
void SplitColumn(float x, float width, float top, float bottom, const float (&shares)[N],
                 PanelRect* (&out)[N]) {
    const float g = kLayoutGap;
    const float usable = bottom - top - g * static_cast<float>(N - 1);
    float y = top;
    for (size_t i = 0; i < N; ++i) {
        const float h = i + 1 == N ? bottom - y : std::floor(usable * shares[i]);
        *out[i] = Rect(x, y, width, h);
        y += h + g;
    }
}

} // namespace

GameScreenLayout ComputeGameScreenLayout(ImVec2 display, ImVec2 mapNeeds) {
    GameScreenLayout layout;
    const float g = kLayoutGap;
    const float W = std::max(display.x, 320.0f);
    const float H = std::max(display.y, 240.0f);

    // The map: as large as the view needs, leaving room for two panel columns on the
    // right and the log underneath.
    const float mapW =
        std::min(std::ceil(mapNeeds.x),
                 std::floor(std::min(W * kMapWidthShare, W - 3.0f * g - 2.0f * kMinColumn - g)));
    const float mapH = std::min(std::ceil(mapNeeds.y), std::floor(H - 3.0f * g - kMinLog));
    layout.map = Rect(g, g, mapW, mapH);
    layout.log = Rect(g, g + mapH + g, mapW, H - mapH - 3.0f * g);

    const float right = g + mapW + g;
    const float areaW = W - right - g;
    layout.columns = areaW >= 3.0f * 300.0f + 2.0f * g ? 3 : 2;
    const float colW = std::floor((areaW - g * static_cast<float>(layout.columns - 1)) /
                                  static_cast<float>(layout.columns));
    const float top = g;
    const float bottom = H - g;
    const float x0 = right;
    const float x1 = right + colW + g;
    const float statsShare = std::min(kStatsHeight, (bottom - top) * 0.45f) / (bottom - top);

    if (layout.columns == 3) {
        const float x2 = x1 + colW + g;
        const float shareA[2] = {statsShare, 1.0f - statsShare};
        PanelRect* colA[2] = {&layout.stats, &layout.equipment};
        SplitColumn(x0, colW, top, bottom, shareA, colA);
        const float shareB[2] = {0.42f, 0.58f};
        PanelRect* colB[2] = {&layout.inventory, &layout.currentItem};
        SplitColumn(x1, colW, top, bottom, shareB, colB);
        const float shareC[2] = {0.5f, 0.5f};
        PanelRect* colC[2] = {&layout.help, &layout.selectedBlock};
        SplitColumn(x2, areaW - 2.0f * (colW + g), top, bottom, shareC, colC);
    } else {
        const float shareA[3] = {statsShare, (1.0f - statsShare) * 0.62f, 0.0f};
        PanelRect* colA[3] = {&layout.stats, &layout.inventory, &layout.equipment};
        SplitColumn(x0, colW, top, bottom, shareA, colA);
        const float shareB[2] = {0.54f, 0.46f};
        PanelRect* colB[2] = {&layout.currentItem, &layout.help};
        SplitColumn(x1, areaW - colW - g, top, bottom, shareB, colB);
        layout.selectedBlock = layout.help;
    }

    // Windows opened on demand over the map.
    const float craftW = std::min(mapW, 460.0f);
    layout.crafting = Rect(g + std::floor((mapW - craftW) * 0.5f), g, craftW, mapH);
    const float overW = std::min(mapW, 520.0f);
    layout.overworld = Rect(g, g, overW, mapH);
    // The debug window is a developer's tool: it opens over the last panel column,
    // clear of the crafting window and the overworld map.
    const PanelRect& lastColumn = layout.columns == 3 ? layout.help : layout.currentItem;
    layout.debug = Rect(lastColumn.pos.x, g, lastColumn.size.x, std::min(H - 2.0f * g, 460.0f));

    // The grid sits in the middle of the map window, so the player's row begins about
    // half a window down; the console keeps a row and a half clear above it.
    layout.console = Rect(g, g, mapW, std::floor(mapH * 0.5f - kConsoleClearance));
    layout.viewer = layout.help;
    return layout;
}

EditorPlaces ComputeEditorLayout(ImVec2 display) {
    EditorPlaces places;
    const float g = kLayoutGap;
    const float W = std::max(display.x, 320.0f);
    const float H = std::max(display.y, 240.0f);
    const float leftW = std::floor(std::clamp(W * 0.22f, 180.0f, 320.0f));
    const float rightW = std::floor(std::clamp(W * 0.26f, 200.0f, 380.0f));
    const float middleW = W - leftW - rightW - 4.0f * g;
    const float settingsH = std::min(std::floor(H * 0.4f), 240.0f);
    places.tileSelector = Rect(g, g, leftW, std::min(H - 2.0f * g, 330.0f));
    places.buildingTool = Rect(g + leftW + g, g, middleW, H - 2.0f * g);
    const float rightX = W - g - rightW;
    places.settings = Rect(rightX, g, rightW, settingsH);
    places.viewer = Rect(rightX, g + settingsH + g, rightW, H - settingsH - 3.0f * g);
    return places;
}

bool RectsOverlap(const PanelRect& a, const PanelRect& b) {
    return a.pos.x < b.pos.x + b.size.x && b.pos.x < a.pos.x + a.size.x &&
           a.pos.y < b.pos.y + b.size.y && b.pos.y < a.pos.y + a.size.y;
}
