/*
 * Draws the overworld map cell by cell into the window's draw list, then a legend beside or below
 * it. CellAt decides what a cell shows and LookOf supplies the glyph and colour for its biome
 * code; both the map and the legend read the same biome table. Shapes added to the draw list take
 * no room in the layout, so Dummy items of matching size reserve it.
 */
#include "overworld_window.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game.h"
#include "tembrix/core/engine.h"

namespace {

// The biomes the map shows, with their glyph and colour; any other code shows red "!".
struct BiomeLook {
    int16_t biome;
    // A name to look up in the glyph catalogue, not the text that is drawn.
    const char* glyph;
    ImVec4 colour;
    const char* name;
};
// The legend lists the biomes in this order, and Draw takes entry 2 as its sample for "Visited",
// so reordering the rows changes both.
const BiomeLook kBiomeLooks[] = {
    {Biome::Desert, "tile_sand", ImVec4(1.0f, 1.0f, 0.5f, 1.0f), "Desert"},
    {Biome::Swamp, "tile_water", ImVec4(0.6f, 0.4f, 0.3f, 1.0f), "Swamp"},
    {Biome::Grassland, "tile_tree_top", ImVec4(0.0f, 0.45f, 0.0f, 1.0f), "Grassland"},
    {Biome::DryGrassland, "tile_tall_grass", ImVec4(0.65f, 1.0f, 0.1f, 1.0f), "Dry grassland"},
};
const BiomeLook kUnknownLook{-1, "vfx_exclamation", ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "Unknown"};
// Chunks not yet visited are drawn this much fainter.
constexpr float kUnvisitedAlpha = 0.4f;
const ImU32 kVisitedGround = IM_COL32(70, 70, 90, 255);

// The reference is to a table that lives as long as the program, so callers may keep it.
const BiomeLook& LookOf(int32_t biome) {
    for (const BiomeLook& look : kBiomeLooks)
        if (look.biome == biome) return look;
    return kUnknownLook;
}

// One glyph cell at `at`: the ground behind it when `ground` is not 0.
void Cell(ImDrawList* draw, ImFont* font, float size, ImVec2 at, const std::string& glyph,
          ImU32 colour, ImU32 ground) {
    if (ground) draw->AddRectFilled(at, ImVec2(at.x + size, at.y + size), ground);
    draw->AddText(font, size, at, colour, glyph.data(), glyph.data() + glyph.size());
}

} // namespace

OverworldWindow::CellLook OverworldWindow::CellAt(const World& world, int row, int column) {
    // The player's own chunk is the middle one of the map.
    if (row == kCentre && column == kCentre) return {"ent_player_right", true, true};
    // Rows run along the first chunk coordinate and columns along the second. With the player in
    // chunk (5, 5), row 14 and column 17 give chunk (4, 7).
    const ChunkCoord chunk{world.currentChunk.first - kCentre + row,
                           world.currentChunk.second - kCentre + column};
    const BiomeLook& look =
        LookOf(world.overworldMap[static_cast<size_t>(row)][static_cast<size_t>(column)]);
    return {look.glyph, false, world.visitedChunks.count(chunk) > 0};
}

const char* OverworldWindow::LevelLine(int32_t level) {
    if (level == Level::Underground) return "Level: below ground, in the caves";
    if (level == Level::Upstairs) return "Level: upstairs";
    return "Level: the ground";
}

void OverworldWindow::Draw(Game& game, WindowPlacer& placer, const PanelRect& place) const {
    placer.Place("Overworld Map", place);
    ImGui::Begin("Overworld Map");
    ImGui::TextUnformatted(LevelLine(game.world.level));
    ImFont* font = Engine::Instance().GetFont("main");
    if (!font) font = ImGui::GetFont();
    const float size = font->FontSize;
    GlyphCatalogue& glyphs = game.glyphCatalogue;
    const World& world = game.world;
    const std::string& player = glyphs.Get("ent_player_right");
    const ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Whole pixels keep the glyphs and the ground squares aligned with the screen's pixel grid.
    const float ox = std::floor(origin.x), oy = std::floor(origin.y);
    for (int row = 0; row < kChunkSize; ++row) {
        for (int column = 0; column < kChunkSize; ++column) {
            const ImVec2 at(ox + static_cast<float>(column) * size, oy + static_cast<float>(row) * size);
            const CellLook cell = CellAt(world, row, column);
            if (cell.player) {
                Cell(draw, font, size, at, player, textColour, kVisitedGround);
                continue;
            }
            // CellLook carries no colour, so the biome is looked up a second time here.
            ImVec4 colour =
                LookOf(world.overworldMap[static_cast<size_t>(row)][static_cast<size_t>(column)]).colour;
            if (!cell.visited) colour.w = kUnvisitedAlpha;
            Cell(draw, font, size, at, glyphs.Get(cell.glyph), ImGui::ColorConvertFloat4ToU32(colour),
                 cell.visited ? kVisitedGround : 0);
        }
    }
    const float grid = size * kChunkSize;
    // The legend goes right of the map where the window has room for it, else under it.
    const float legendWidth = ImGui::CalcTextSize("Dry grassland").x + size + 16.0f;
    const bool beside = ImGui::GetContentRegionAvail().x >= grid + legendWidth;
    // Reserves the square the map was drawn in, so that what follows is laid out after it.
    ImGui::Dummy(ImVec2(grid, grid));
    if (beside) {
        ImGui::SetCursorScreenPos(ImVec2(ox + grid + 12.0f, oy));
        // Inside a group each new line starts at the group's left edge; without it the second
        // legend entry would jump back to the window's left margin, over the map. EndGroup below
        // must run under the same condition.
        ImGui::BeginGroup();
    } else {
        ImGui::Spacing();
    }
    const float lineHeight = std::max(size, ImGui::GetTextLineHeight()) + 2.0f;
    const float columnWidth = std::floor(grid * 0.5f);
    // The index only sets the column: under the map, even entries start a line and odd ones join
    // it on the right, so the six entries fill three rows. Callers must therefore pass consecutive
    // numbers starting from 0.
    const auto legend = [&](int index, const std::string& glyph, ImU32 colour, ImU32 ground,
                            const char* text) {
        // Under the map the entries run in two columns.
        if (!beside && index % 2 == 1)
            ImGui::SameLine(columnWidth + ImGui::GetStyle().WindowPadding.x);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        Cell(draw, font, size, ImVec2(std::floor(at.x), std::floor(at.y)), glyph, colour, ground);
        // Holds the place of the glyph just drawn and pushes the text to its right.
        ImGui::Dummy(ImVec2(size + 6.0f, lineHeight));
        ImGui::SameLine();
        ImGui::TextUnformatted(text);
    };
    int index = 0;
    legend(index++, player, textColour, kVisitedGround, "You are here");
    legend(index++, glyphs.Get(kBiomeLooks[2].glyph),
           ImGui::ColorConvertFloat4ToU32(kBiomeLooks[2].colour), kVisitedGround, "Visited");
    for (const BiomeLook& look : kBiomeLooks) {
        ImVec4 faint = look.colour;
        faint.w = kUnvisitedAlpha;
        legend(index++, glyphs.Get(look.glyph), ImGui::ColorConvertFloat4ToU32(faint), 0, look.name);
    }
    ImGui::TextDisabled(beside ? "Faint:\nnot visited yet" : "Faint: not visited yet");
    if (beside) ImGui::EndGroup();
    ImGui::End();
}
