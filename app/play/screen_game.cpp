// The game screen: the "Map" window with the world view grid, the death screen, and
// the order in which the panels are drawn around them.

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "quarrow.h"
#include "random.h"
#include "screen_layout.h"
#include "tembrix/core/engine.h"
#include "ui_widgets.h"
#include "world_view.h"

namespace {

GameScreenLayout frameLayout;

int FloorDiv(int value, int n) {
    return value >= 0 ? value / n : -((-value + n - 1) / n);
}

// The chunks of one level that a frame's view reaches, looked up once per frame.
class ViewChunks {
  public:
    ViewChunks(World& world, bool acrossChunks, int rowStart, int rowEnd, int colStart, int colEnd)
        : across(acrossChunks) {
        if (!across) {
            std::shared_ptr<Chunk> current = world.CurrentChunk();
            single = current.get();
            return;
        }
        firstX = FloorDiv(rowStart, kChunkSize);
        firstY = FloorDiv(colStart, kChunkSize);
        // One row more than the view: each cell looks at the tile below it.
        spanX = FloorDiv(rowEnd, kChunkSize) - firstX + 1;
        spanY = FloorDiv(colEnd - 1, kChunkSize) - firstY + 1;
        ChunkTable& table = world.LevelTable(world.level);
        chunks.assign(static_cast<size_t>(spanX * spanY), nullptr);
        for (int i = 0; i < spanX; ++i)
            for (int k = 0; k < spanY; ++k) {
                const ChunkCoord at{world.currentChunk.first + firstX + i,
                                    world.currentChunk.second + firstY + k};
                const auto found = table.find(at);
                if (found != table.end())
                    chunks[static_cast<size_t>(i * spanY + k)] = found->second.get();
            }
    }

    // The chunk holding view cell (row, column), or null when it is not in memory.
    Chunk* ChunkAt(int row, int column) const {
        if (!across) return single;
        const int i = FloorDiv(row, kChunkSize) - firstX;
        const int k = FloorDiv(column, kChunkSize) - firstY;
        if (i < 0 || i >= spanX || k < 0 || k >= spanY) return nullptr;
        return chunks[static_cast<size_t>(i * spanY + k)];
    }

    // The tile at view cell (row, column) and the local position it has in its chunk.
    Tile* TileAt(int row, int column, LocalPos& local) const {
        Chunk* chunk = ChunkAt(row, column);
        if (!chunk) return nullptr;
        if (across) {
            local = {PositiveMod(row, kChunkSize), PositiveMod(column, kChunkSize)};
        } else {
            local = {std::clamp(row, 0, kChunkSize - 1), std::clamp(column, 0, kChunkSize - 1)};
        }
        return &chunk->At(local);
    }

  private:
    bool across;
    Chunk* single = nullptr;
    int firstX = 0, firstY = 0, spanX = 0, spanY = 0;
    std::vector<Chunk*> chunks;
};

} // namespace

const GameScreenLayout& FrameLayout() {
    return frameLayout;
}

std::pair<float, float> PlayScreen::MapWindowSize() const {
    const PlayerSettings& s = game.settings;
    const float rows = centerCamera ? static_cast<float>(2 * s.xDist + 1) : 30.0f;
    const float columns = centerCamera ? static_cast<float>(2 * s.yDist + 1) : 30.0f;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float titleBar = ImGui::GetFontSize() + style.FramePadding.y * 2.0f;
    const float glyph = GlyphSize();
    const float width =
        columns * (glyph + static_cast<float>(s.ySep) * uiScale.Factor()) + style.WindowPadding.x * 2.0f;
    const float height = rows * (glyph + 0.5f) + style.WindowPadding.y * 2.0f + titleBar;
    return {std::ceil(width), std::ceil(height)};
}

void PlayScreen::DrawGameScreen() {
    Engine& engine = Engine::Instance();
    ImGui::PushFont(engine.GetFont("ui"));
#ifdef IMGUI_HAS_DOCK
    ImGui::DockSpaceOverViewport(ImGui::GetMainViewport(), ImGuiDockNodeFlags_PassthruCentralNode);
#endif
    // Panels are opaque: the ones that open over the map or over the help text must
    // not let what is under them show through.
    ImVec4 panelBackground = ImGui::GetStyleColorVec4(ImGuiCol_WindowBg);
    panelBackground.w = 1.0f;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, panelBackground);
    const auto [mapW, mapH] = MapWindowSize();
    OpenPanels open;
    open.help = uiState.helpShown;
    open.selectedBlock = selection.tile != nullptr;
    open.debug = uiState.debugShown;
    open.crafting = uiState.craftingShown;
    open.overworld = uiState.mapShown;
    open.console = uiState.consoleShown;
    open.look = lookWindow.active;
    frameLayout = ComputeGameScreenLayout(ImGui::GetIO().DisplaySize, ImVec2(mapW, mapH), open,
                                          uiScale.Factor());

    if (uiState.consoleShown) console.Draw(windowPlacer, frameLayout.console);

    const Rgb& background = game.backgroundTint.colour;
    ImGui::PushStyleColor(ImGuiCol_WindowBg,
                          ImVec4(background[0], background[1], background[2], 1.0f));
    windowPlacer.Place("Map", frameLayout.map);
    // The map stays behind the windows that open over it, even when clicked.
    ImGui::Begin("Map", nullptr,
                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PushFont(engine.GetFont("main"));
    DrawMapGrid();
    ImGui::PopFont();
    worldPause.DrawNote();
    ImGui::End();
    ImGui::PopStyleColor();

    if (isDead && DrawDeathScreen()) {
        ImGui::PopStyleColor();
        ImGui::PopFont();
        return;
    }

    restWindow.Draw(game, dangerWatch, frameLayout.map);
    DrawActionLog();
    if (uiState.statsShown) DrawStats();
    if (uiState.equipmentShown) DrawEquipment();
    DrawInventory();
    DrawCurrentItem();
    if (uiState.craftingShown) DrawCrafting();
    if (lookWindow.active)
        lookWindow.Draw(game, windowPlacer, frameLayout.look);
    else if (uiState.helpShown)
        DrawHelp();
    if (selection.tile) DrawSelectedBlock();
    if (uiState.debugShown) DrawDebugWindow();
    if (uiState.mapShown) DrawOverworldMap();
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void PlayScreen::DrawMapGrid() {
    World& world = game.world;
    const float fontSize = GlyphSize();
    const float stepX = fontSize + static_cast<float>(game.settings.ySep) * uiScale.Factor();
    const float stepY = fontSize + 0.5f;
    const int rows = viewRowEnd - viewRowStart;
    const int columns = viewColEnd - viewColStart;
    if (rows <= 0 || columns <= 0) return;

    const ImVec2 grid(static_cast<float>(columns) * stepX, static_cast<float>(rows) * stepY);
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    // The grid sits in the middle of the window; a window too small for it shows the
    // middle of the view, where the player is. Glyphs of a pixel font stay crisp only
    // at whole pixels.
    const float originX = std::floor(cursor.x + (avail.x - grid.x) * 0.5f);
    const float originY = std::floor(cursor.y + (avail.y - grid.y) * 0.5f);

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    const ViewChunks chunks(world, centerCamera, viewRowStart, viewRowEnd, viewColStart,
                            viewColEnd);

    CellRules rules;
    rules.glyphs = &game.glyphCatalogue;
    rules.itemGlyphs = &game.itemRegistry.glyphs;
    rules.itemColours = &game.itemRegistry.colors;
    rules.darkness = world.clock.darkness;
    rules.playerFacing = game.player.facing;
    rules.playerColour = PlayerDisplayColour(game.inventory.colour, game.player.coveredIn);
    // A colour picked at random flickers: the grid is drawn again soon.
    rules.draw = [this] {
        mapFlickers = true;
        return CosmeticRandom();
    };

    const int centreRow = (viewRowStart + viewRowEnd) / 2;
    const int centreColumn = (viewColStart + viewColEnd) / 2;
    const float vignetteStart = world.clock.vignetteStart;
    const float vignetteStrength = world.clock.vignetteStrength;

    // Only whole cells are drawn: a window too small for the view shows no glyphs cut
    // in half at its edges.
    const float left = cursor.x, top = cursor.y;
    const float right = cursor.x + avail.x, bottom = cursor.y + avail.y;

    for (int row = viewRowStart; row < viewRowEnd; ++row) {
        const float y = originY + std::floor(static_cast<float>(row - viewRowStart) * stepY);
        if (y < top || y + fontSize > bottom) continue;
        for (int column = viewColStart; column < viewColEnd; ++column) {
            const float x = std::floor(originX + static_cast<float>(column - viewColStart) * stepX);
            if (x < left || x + fontSize > right) continue;
            if (lookWindow.active && row == lookWindow.row && column == lookWindow.column)
                LookWindow::DrawCursor(x, y, fontSize, fontSize);
            const float alpha = VignetteAlpha(row, column, centreRow, centreColumn, vignetteStart,
                                              vignetteStrength);
            if (alpha <= 0.0f) continue; // fully faded: nothing to draw

            CellInput cell;
            LocalPos local{0, 0}, localBelow{0, 0};
            Tile* tile = chunks.TileAt(row, column, local);
            Tile* below = chunks.TileAt(row + 1, column, localBelow);
            EntityLook look, lookBelow;
            cell.tile = tile;
            if (tile && tile->entity) {
                look = LookAt(*tile->entity);
                cell.entity = &look;
            }
            if (tile && showShadows)
                cell.shadowed = chunks.ChunkAt(row, column)->shadowed.count(local) > 0;
            cell.below = below;
            if (below && below->entity) {
                lookBelow = LookAt(*below->entity);
                cell.belowEntity = &lookBelow;
            }
            if (below && showShadows)
                cell.belowShadowed =
                    chunks.ChunkAt(row + 1, column)->shadowed.count(localBelow) > 0;
            cell.belowCounts = row + 1 < kChunkSize;
            cell.effect = world.effectGrid[static_cast<size_t>(PositiveMod(row, kChunkSize))]
                                          [static_cast<size_t>(PositiveMod(column, kChunkSize))];
            cell.isPlayer = row == game.player.x_pos && column == game.player.y_pos;

            const CellLook shown = DescribeCell(cell, rules);
            if (shown.threat) {
                const Rgba& f = kThreatFrameColour;
                drawList->AddRect(ImVec2(x - 1.0f, y - 1.0f),
                                  ImVec2(x + fontSize + 1.0f, y + fontSize + 1.0f),
                                  ImGui::ColorConvertFloat4ToU32(ImVec4(f[0], f[1], f[2], alpha)),
                                  0.0f, 0, std::max(1.0f, std::floor(fontSize / 16.0f)));
            }
            const ImU32 colour = ImGui::ColorConvertFloat4ToU32(
                ImVec4(shown.colour[0], shown.colour[1], shown.colour[2], alpha));
            drawList->AddText(font, fontSize, ImVec2(x, y), colour, shown.text->data(),
                              shown.text->data() + shown.text->size());
        }
    }
    // The grid is one invisible button: a click on a cell of the view walks the player
    // there.
    const ImVec2 shownAt(std::max(left, originX), std::max(top, originY));
    ImGui::SetCursorScreenPos(shownAt);
    const bool clicked = ImGui::InvisibleButton(
        "map grid", ImVec2(std::max(1.0f, std::min(grid.x, right - shownAt.x)),
                           std::max(1.0f, std::min(grid.y, bottom - shownAt.y))));
    ui::RecordLastItem("map grid");
    if (!clicked) return;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    TravelTo(viewRowStart + static_cast<int>(std::floor((mouse.y - originY) / stepY)),
             viewColStart + static_cast<int>(std::floor((mouse.x - originX) / stepX)));
}

bool PlayScreen::DrawDeathScreen() {
    const bool leave = deathWindow.Draw(frameLayout.map);
    if (!leave) return false;
    app.ReturnToMenu();
    isDead = false;
    selection.Clear();
    selectedItemLabel.clear();
    selectedItemIndex = 0;
    useMenuOpen = false;
    selectedRecipe.clear();
    return true;
}
