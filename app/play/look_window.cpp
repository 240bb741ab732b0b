/*
 * Keeps a cursor cell and turns the tile under it into lines of text. Begin sets the cell, Move
 * shifts it within the bounds the caller passes, and Draw fetches the tile afresh each time and
 * prints what Describe returns. Describe needs no window, so its text can be had without drawing.
 */
#include "look_window.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "entities/entity.h"
#include "game.h"
#include "player/player.h"
#include "ui_widgets.h"

std::string TileDisplayName(const std::string& tileName) {
    std::string name = tileName;
    // Finding the prefix at position 0 makes this a starts-with test. A name that is empty, or
    // nothing but the prefix, ends up as "Nothing".
    if (name.rfind("TILE_", 0) == 0) name = name.substr(5);
    for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name.empty() ? "Nothing" : name;
}

void LookWindow::Begin(int playerRow, int playerColumn) {
    active = true;
    row = playerRow;
    column = playerColumn;
}

void LookWindow::Move(int direction, int rowStart, int rowEnd, int colStart, int colEnd) {
    if (direction == Direction::Up) row -= 1;
    if (direction == Direction::Down) row += 1;
    if (direction == Direction::Left) column -= 1;
    if (direction == Direction::Right) column += 1;
    // The ends are exclusive, hence the minus one. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp does not allow: an empty range 5..5 pins the
    // cursor to 5.
    row = std::clamp(row, rowStart, std::max(rowStart, rowEnd - 1));
    column = std::clamp(column, colStart, std::max(colStart, colEnd - 1));
}

std::vector<LookWindow::Line> LookWindow::Describe(const Game& game, const Tile* tile) {
    std::vector<Line> lines;
    if (!tile) {
        lines.push_back({"Unexplored", false});
        return lines;
    }
    const auto name = game.tileRegistry.names.find(tile->id);
    // An id without a registered name passes an empty string and so reads "Nothing".
    lines.push_back({TileDisplayName(name != game.tileRegistry.names.end() ? name->second : ""),
                     false});
    if (tile->liquid != LiquidKind::Nothing) {
        const std::string liquid = LiquidName(tile->liquid);
        lines.push_back({"Liquid: " + (liquid.empty() ? std::string("Strange") : liquid), false});
    }
    // The text "NULL" counts as no item, even with hasItem set.
    if (tile->hasItem && tile->itemName != "NULL") {
        lines.push_back({"Item: " + game.itemRegistry.NameOf(tile->itemName), false});
    }
    if (tile->items && !tile->items->items.empty())
        lines.push_back({"Container with " + std::to_string(tile->items->items.size()) +
                             (tile->items->items.size() == 1 ? " item" : " items"),
                         false});
    if (const Entity* creature = tile->entity) {
        if (creature->health <= 0.0f) {
            lines.push_back({"Corpse of " + creature->name, false});
        } else {
            // Rounded up so that a living creature never reads as health 0: 0.3 shows as 1.
            lines.push_back({creature->name + ", health " +
                                 std::to_string(static_cast<int>(std::ceil(creature->health))),
                             false});
            lines.push_back(creature->hostile ? Line{"Hostile", true} : Line{"Not hostile", false});
        }
    }
    const bool daylight = game.world.clock.darkness <= 1.0f;
    // The clock is asked first; the tile's own value decides only when darkness is above 1.
    // Smaller means brighter there: 0.4 reads "Lit", 1.0 reads "Dark".
    lines.push_back({daylight ? "Lit by daylight" : tile->light < 1.0f ? "Lit" : "Dark", false});
    return lines;
}

void LookWindow::Draw(Game& game, WindowPlacer& placer, const PanelRect& place) const {
    placer.Place("Look", place);
    ImGui::Begin("Look");
    const Tile* tile = game.world.GetTile({row, column});
    for (const Line& line : Describe(game, tile)) {
        if (line.warning)
            ImGui::TextColored(ImVec4(1.0f, 0.35f, 0.3f, 1.0f), "%s", line.text.c_str());
        else
            ImGui::TextWrapped("%s", line.text.c_str());
    }
    ImGui::TextDisabled("Direction keys move, Escape leaves");
    ImGui::End();
}

void LookWindow::DrawCursor(float x, float y, float cellWidth, float cellHeight) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRect(ImVec2(x - 2.0f, y - 1.0f), ImVec2(x + cellWidth + 1.0f, y + cellHeight + 1.0f),
                  IM_COL32(255, 230, 90, 255), 0.0f, 0, 2.0f);
}
