// The custom structure editor of the Editor state: the tile palette, the 30 x 30
// canvas painted with the arrows and Space, the export of the canvas as a structure
// section, and the world-generation settings.

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>

#include "dev_tools.h"
#include "game.h"
#include "game_folders.h"
#include "structure_editor.h"
#include "tembrix/core/engine.h"
#include "tembrix/objects/tokenizer.h"
#include "ui_state.h"
#include "ui_widgets.h"
#include "world_view.h"

namespace {

// The canvas starts as plain ground in every cell.
constexpr const char* kCanvasGround = "TILE_GRASS";

// Tile ids with a meaning of their own in a tiles text.
constexpr int32_t kAirId = 7;   // adds no character
constexpr int32_t kGrassId = 1; // "~": the cell is left as it is

// A character that a structure file cannot carry as a tile: the quote ends the text,
// line breaks are dropped by the reader, "+" places a person, "~" leaves the cell, and
// codes outside 1..127 are no characters of the format at all.
bool WritableTileId(int32_t id) {
    if (id == kAirId || id == kGrassId) return true;
    return id >= 1 && id <= 127 && id != '\n' && id != '\r' && id != '"' && id != '+' && id != '~';
}

std::string TileName(const TileRegistry& tiles, int32_t id) {
    const auto found = tiles.names.find(id);
    return found == tiles.names.end() ? "with id " + std::to_string(id) : found->second;
}

} // namespace

const std::string& StructureExportFile() {
    return CurrentGameFolders().structureExport;
}

std::string CanvasTilesText(const Chunk& canvas) {
    std::string text;
    for (const auto& row : canvas.tiles)
        for (const Tile& tile : row) {
            if (tile.id == kAirId) continue;
            text += tile.id == kGrassId ? '~' : static_cast<char>(tile.id & 0xFF);
        }
    return text;
}

bool IsValidStructureName(const std::string& name) {
    if (name.empty() || name.size() > 127) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::string ExportStructure(const Chunk& canvas, const TileRegistry& tiles, const std::string& name,
                            int width, int height, const std::string& path) {
    if (!IsValidStructureName(name))
        return "The export name must be 1..127 letters, digits or underscores.";
    for (const auto& row : canvas.tiles)
        for (const Tile& tile : row)
            if (!WritableTileId(tile.id))
                return "The tile " + TileName(tiles, tile.id) +
                       " cannot be written in a structure.";
    if (width < 1 || height < 1)
        return "Width and Height must be at least 1 (they are " + std::to_string(width) + " and " +
               std::to_string(height) + ").";
    const std::string text = CanvasTilesText(canvas);
    const long long cells = static_cast<long long>(width) * static_cast<long long>(height);
    if (cells != static_cast<long long>(text.size()))
        return "The tiles text holds " + std::to_string(text.size()) +
               " characters, but Width x Height is " + std::to_string(cells) + ".";
    EidData data;
    Eid::AddString(data, name, "tiles", text);
    Eid::AddInt(data, name, "width", width);
    Eid::AddInt(data, name, "height", height);
    if (!Eid::WriteFile(path, data, true)) return "Could not write the file " + path + ".";
    return "";
}

void StructureEditor::Init(TileRegistry& tiles) {
    editorCanvas = std::make_shared<Chunk>(ChunkCoord{0, 0});
    const Tile ground = tiles.Make(kCanvasGround);
    for (int32_t x = 0; x < kChunkSize; ++x)
        for (int32_t y = 0; y < kChunkSize; ++y) {
            Tile& cell = editorCanvas->At({x, y});
            cell.Become(ground);
            cell.localPos = {x, y};
        }
}

void StructureEditor::Keys(Engine& engine, bool keysFree) {
    if (keysFree) EditorKeys(engine, shownGame.tileRegistry);
}

PanelRect StructureEditor::ViewerPlace(const ImVec2& display) {
    return ComputeEditorLayout(display).viewer;
}

void StructureEditor::Export(const TileRegistry& tiles, UiState& ui) {
    const std::string error =
        ExportStructure(*editorCanvas, tiles, exportName, exportWidth, exportHeight);
    if (!error.empty()) ui.ShowPopup("Error", error);
}

void StructureEditor::EditorKeys(Engine& engine, TileRegistry& tiles) {
    if (engine.KeyPressedOnce(GLFW_KEY_UP)) editorCursor.first -= 1;
    if (engine.KeyPressedOnce(GLFW_KEY_DOWN)) editorCursor.first += 1;
    if (engine.KeyPressedOnce(GLFW_KEY_LEFT)) editorCursor.second -= 1;
    if (engine.KeyPressedOnce(GLFW_KEY_RIGHT)) editorCursor.second += 1;
    // The cursor stays on the canvas, so painting never writes outside it.
    editorCursor.first = std::clamp(editorCursor.first, 0, kChunkSize - 1);
    editorCursor.second = std::clamp(editorCursor.second, 0, kChunkSize - 1);
    // Space is read as held, not latched: holding it while moving paints a line.
    const int space = engine.keyStateSource  ? engine.keyStateSource(GLFW_KEY_SPACE)
                      : engine.window.handle ? glfwGetKey(engine.window.handle, GLFW_KEY_SPACE)
                                             : GLFW_RELEASE;
    // Typing a name into a text field uses Space too; it must not paint.
    const bool typing = ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
    if (space == GLFW_PRESS && !typing && editorCanvas) {
        Tile& cell = editorCanvas->At(editorCursor);
        const LocalPos at = cell.localPos;
        cell = tiles.Make(editorTile);
        cell.localPos = at;
    }
}

void StructureEditor::DrawStructureEditor(Game& game, UiState& ui, int& gameState, bool showShadows) {
    const EditorPlaces places = ComputeEditorLayout(ImGui::GetIO().DisplaySize);
    TileRegistry& tiles = game.tileRegistry;
    ImFont* glyphFont = Engine::Instance().GetFont("main");

    // --- palette ------------------------------------------------------------------------
    if (!tilePaletteBuilt) {
        for (const auto& entry : tiles.names) tilePalette.push_back(entry.second);
        std::sort(tilePalette.begin(), tilePalette.end());
        tilePaletteBuilt = true;
    }
    placer.Place("Tile Selector", places.tileSelector);
    ImGui::Begin("Tile Selector");
    const ImVec2 listSize(-1.0f, ImGui::GetTextLineHeightWithSpacing() * 10.0f +
                                     ImGui::GetStyle().FramePadding.y * 2.0f);
    if (ImGui::BeginListBox("Available Tiles", listSize)) {
        for (size_t i = 0; i < tilePalette.size(); ++i) {
            const std::string label = tilePalette[i] + "##tile" + std::to_string(i);
            if (ui::Selectable(label.c_str(), paletteIndex == static_cast<int>(i))) {
                paletteIndex = static_cast<int>(i);
                editorTile = tilePalette[i];
            }
        }
        ImGui::EndListBox();
    }
    ImGui::Text("Selected: %s", editorTile.c_str());
    ImGui::End();

    // --- canvas and export --------------------------------------------------------------
    placer.Place("Custom Building Tool", places.buildingTool);
    ImGui::Begin("Custom Building Tool");
    if (glyphFont) ImGui::PushFont(glyphFont);
    // Rows touch, as on the map, so the whole canvas fits beside its export fields.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    const std::string& cursorGlyph = game.glyphCatalogue.Get("vfx_exclamation");
    float green = 0.0f; // the cursor keeps the green of the cell drawn before it
    for (int32_t x = 0; x < kChunkSize; ++x) {
        for (int32_t y = 0; y < kChunkSize; ++y) {
            const Tile& tile = editorCanvas->At({x, y});
            if (editorCursor == LocalPos{x, y}) {
                ImGui::TextColored(ImVec4(1.0f, green, 0.0f, 1.0f), "%s", cursorGlyph.c_str());
            } else {
                const bool shadowed = showShadows && editorCanvas->shadowed.count({x, y}) > 0;
                const Rgba colour = TileDisplayColour(tile, nullptr, shadowed, 1.0f);
                const std::string& glyph = TileGlyph(tile, nullptr, game.glyphCatalogue);
                ImGui::TextColored(ImVec4(colour[0], colour[1], colour[2], colour[3]), "%s",
                                   glyph.c_str());
                green = colour[1];
            }
            if (y + 1 < kChunkSize) ImGui::SameLine();
        }
    }
    ImGui::TextUnformatted("");
    ImGui::PopStyleVar();
    if (glyphFont) ImGui::PopFont();
    ui::InputText("Export Name", exportName, sizeof exportName);
    ui::InputInt("Width", &exportWidth, 1, 100);
    ui::InputInt("Height", &exportHeight, 1, 100);
    if (ui::Button("Export Custom Structure")) Export(tiles, ui);
    ImGui::End();

    // --- world generation ---------------------------------------------------------------
    World& world = game.world;
    placer.Place(kEditorSettingsWindow, places.settings);
    ImGui::Begin(kEditorSettingsWindow);
    // The inputs leave room for their labels.
    ImGui::PushItemWidth(-ImGui::CalcTextSize("Temperature Minimum").x -
                         ImGui::GetStyle().ItemInnerSpacing.x);
    ui::InputInt("Biome Seed", &world.temperatureSeed, 1, 100);
    ui::InputInt("Land Seed", &world.landSeed, 1, 100);
    ui::InputFloat("Temperature Minimum", &world.temperatureMinimum, 0.1f, 0.1f, "%.3f");
    ui::InputFloat("Moisture Minimum", &world.moistureMinimum, 0.1f, 0.1f, "%.3f");
    ImGui::PopItemWidth();
    if (ui::Button("Generate")) world.Start(world.landSeed, world.temperatureSeed, -1);
    ImGui::Separator();
    if (ui::Button("Back to Menu")) LeaveEditor(game, gameState);
    ImGui::End();
}

void StructureEditor::LeaveEditor(Game& game, int& gameState) {
    World& world = game.world;
    for (ChunkTable* table :
         {&world.groundChunks, &world.undergroundChunks, &world.upstairsChunks}) {
        // Colour fades write into the tiles: they stop before the chunks go.
        for (auto& entry : *table) entry.second->StopColorTweens();
        table->clear();
    }
    gameState = GameState::Menu;
}
