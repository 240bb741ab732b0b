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
// Height each window sharing a slot gets before the rest is shared out.
constexpr float kMinShared = 80.0f;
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

// Divides `slot` from top to bottom among the open ones of N windows: each gets a
// title bar and a few lines first, the rest goes in proportion to their weights. A
// closed window is given the whole slot (it is not drawn).
template <size_t N>
void ShareSlot(const PanelRect& slot, PanelRect* (&out)[N], const bool (&open)[N],
               const float (&weights)[N]) {
    float total = 0.0f;
    int count = 0;
    for (size_t i = 0; i < N; ++i) {
        *out[i] = slot;
        if (open[i]) {
            total += weights[i];
            ++count;
        }
    }
    if (count < 2) return;
    const float g = kLayoutGap;
    const float usable = slot.size.y - g * static_cast<float>(count - 1);
    const float least = std::min(kMinShared, std::floor(usable / static_cast<float>(count)));
    const float rest = usable - least * static_cast<float>(count);
    float y = slot.pos.y;
    int placed = 0;
    for (size_t i = 0; i < N; ++i) {
        if (!open[i]) continue;
        ++placed;
        const float h = placed == count ? slot.pos.y + slot.size.y - y
                                        : least + std::floor(rest * weights[i] / total);
        *out[i] = Rect(slot.pos.x, y, slot.size.x, h);
        y += h + g;
    }
}

} // namespace

GameScreenLayout ComputeGameScreenLayout(ImVec2 display, ImVec2 mapNeeds, const OpenPanels& open,
                                         float scale) {
    GameScreenLayout layout;
    // Larger text needs wider panels; the columns grow by at most half, so that the
    // map keeps most of a small screen.
    scale = std::clamp(scale, 1.0f, 2.0f);
    const float minColumn = kMinColumn * std::min(scale, 1.5f);
    const float minLog = kMinLog * scale;
    const float statsHeight = kStatsHeight * scale;
    const float g = kLayoutGap;
    const float W = std::max(display.x, 320.0f);
    const float H = std::max(display.y, 240.0f);

    // The map: as large as the view needs, leaving room for two panel columns on the
    // right and the log underneath.
    const float mapW =
        std::min(std::ceil(mapNeeds.x),
                 std::floor(std::min(W * kMapWidthShare, W - 3.0f * g - 2.0f * minColumn - g)));
    const float mapH = std::min(std::ceil(mapNeeds.y), std::floor(H - 3.0f * g - minLog));
    layout.map = Rect(g, g, mapW, mapH);
    layout.log = Rect(g, g + mapH + g, mapW, H - mapH - 3.0f * g);

    const float right = g + mapW + g;
    const float areaW = W - right - g;
    layout.columns = areaW >= 3.0f * 300.0f * scale + 2.0f * g ? 3 : 2;
    const float colW = std::floor((areaW - g * static_cast<float>(layout.columns - 1)) /
                                  static_cast<float>(layout.columns));
    const float top = g;
    const float bottom = H - g;
    const float x0 = right;
    const float x1 = right + colW + g;
    const float statsShare = std::min(statsHeight, (bottom - top) * 0.45f) / (bottom - top);

    // The slot the help text shares with the selected tile and the debug window.
    PanelRect shared;
    if (layout.columns == 3) {
        const float x2 = x1 + colW + g;
        const float shareA[2] = {statsShare, 1.0f - statsShare};
        PanelRect* colA[2] = {&layout.stats, &layout.equipment};
        SplitColumn(x0, colW, top, bottom, shareA, colA);
        const float shareB[2] = {0.42f, 0.58f};
        PanelRect* colB[2] = {&layout.inventory, &layout.currentItem};
        SplitColumn(x1, colW, top, bottom, shareB, colB);
        shared = Rect(x2, top, areaW - 2.0f * (colW + g), bottom - top);
    } else {
        const float shareA[3] = {statsShare, (1.0f - statsShare) * 0.62f, 0.0f};
        PanelRect* colA[3] = {&layout.stats, &layout.inventory, &layout.equipment};
        SplitColumn(x0, colW, top, bottom, shareA, colA);
        const float shareB[2] = {0.46f, 0.54f};
        PanelRect* colB[2] = {&layout.currentItem, &shared};
        SplitColumn(x1, areaW - colW - g, top, bottom, shareB, colB);
    }
    // The selected tile and the debug window hold more than the short help text, which
    // can be scrolled.
    // While looking, the look window takes the help text's place (the help is not shown).
    PanelRect* sharing[3] = {open.look ? &layout.look : &layout.help, &layout.selectedBlock,
                             &layout.debug};
    const bool sharingOpen[3] = {open.help || open.look, open.selectedBlock, open.debug};
    const float weights[3] = {1.0f, 3.0f, 3.0f};
    ShareSlot(shared, sharing, sharingOpen, weights);

    // The grid sits in the middle of the map window, so the player's row begins about
    // half a window down; the console keeps a row and a half clear above it.
    layout.console = Rect(g, g, mapW, std::floor(mapH * 0.5f - kConsoleClearance * scale));

    // Windows opened on demand over the map, side by side when both are open; while
    // the console is open they take the part of the map under it.
    const float overTop = open.console ? layout.console.pos.y + layout.console.size.y + g : g;
    const float overH = g + mapH - overTop;
    const float craftW = std::min(mapW, 460.0f * scale);
    // The overworld map's 30 glyph columns with its legend beside them.
    const float overW = std::min(mapW, 660.0f * scale);
    if (open.crafting && open.overworld) {
        const float half = std::floor((mapW - g) * 0.5f);
        const float leftW = std::min(overW, half);
        layout.overworld = Rect(g, overTop, leftW, overH);
        const float rightW = std::min(craftW, mapW - leftW - g);
        layout.crafting = Rect(g + mapW - rightW, overTop, rightW, overH);
    } else {
        layout.overworld = Rect(g, overTop, overW, overH);
        layout.crafting = Rect(g + std::floor((mapW - craftW) * 0.5f), overTop, craftW, overH);
    }
    if (open.look) layout.help = layout.look;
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
