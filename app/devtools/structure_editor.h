#pragma once
// The custom structure editor of the Editor state, a screen of its own: the tile
// palette ("Tile Selector"), the 30 x 30 canvas painted with the arrows and Space with
// its structure export ("Custom Building Tool"), and the world-generation settings
// ("Settings", kEditorSettingsWindow). The "Debug Menu" of the menu opens it
// (DevTools::OpenEditor); "Back to Menu" leaves it.

#include <memory>
#include <string>
#include <vector>

#include "map/chunk.h"
#include "screen.h"
#include "window_placer.h"

class Game;
class TileRegistry;
struct UiState;

class StructureEditor : public Screen {
  public:
    // The editor paints the tiles of `game`, shows its notices in `ui`, leaves by
    // setting `gameState` and shades the canvas while `showShadows` is set.
    StructureEditor(Game& game, UiState& ui, int& gameState, const bool& showShadows)
        : shownGame(game), shownUi(ui), state(gameState), shadows(showShadows) {}

    // --- Screen -------------------------------------------------------------------------
    // The arrows and Space, unless a text field has the keyboard.
    void Keys(Engine& engine, bool keysFree) override;
    void Draw() override { DrawStructureEditor(shownGame, shownUi, state, shadows); }
    PanelRect ViewerPlace(const ImVec2& display) override;

    // Start-up: a canvas of plain ground.
    void Init(TileRegistry& tiles);

    // Puts the tool windows at their computed places again whenever those change (the
    // application window was resized), like the game's own windows.
    WindowPlacer placer;
    std::shared_ptr<Chunk> editorCanvas;
    LocalPos editorCursor{15, 15}; // row, column
    std::string editorTile = "TILE_STONE";
    // Every tile name in name order, built the first time the palette is drawn.
    std::vector<std::string> tilePalette;
    bool tilePaletteBuilt = false;
    int paletteIndex = -1;
    char exportName[128] = {};
    int exportWidth = 1;
    int exportHeight = 1;

    // The keys (arrows move the cursor, Space held paints) and the windows "Tile
    // Selector", "Custom Building Tool" and "Settings" (kEditorSettingsWindow: titled as
    // the game's "Settings" but a window of its own).
    void EditorKeys(Engine& engine, TileRegistry& tiles);
    void DrawStructureEditor(Game& game, UiState& ui, int& gameState, bool showShadows);
    // "Back to Menu": leaves the editor. The world it generated belongs to no save and
    // is dropped unwritten, so the next game starts from its own seeds.
    void LeaveEditor(Game& game, int& gameState);
    // "Export Custom Structure": writes the export, or shows an "Error" popup.
    void Export(const TileRegistry& tiles, UiState& ui);

  private:
    Game& shownGame;
    UiState& shownUi;
    int& state;
    const bool& shadows;
};
