#pragma once
// The tools for the game's makers: the map-generation preview and the "Debug Menu" of
// the menu screen, the glyph and item viewers (drawn in every state while open), and
// what the structure editor (structure_editor.h, a screen of its own) writes. The
// application holds one and calls it; the tools keep their own state here.

#include <memory>
#include <string>
#include <vector>

#include "map/chunk.h"
#include "noise/noise.h"
#include "screen_layout.h"
#include "settings.h"
#include "window_placer.h"

class Game;
class GlyphCatalogue;
class ItemRegistry;
class TileRegistry;
class Engine;
struct UiState;

// Where the structure export is written: "newStructure" in the working folder, or in
// the player's data folder when the game is installed.
const std::string& StructureExportFile();

// The tiles text of a canvas, row by row and column by column in the structure
// format: air adds nothing, grass adds "~" (leave the ground as it is), any other
// tile the character whose code is its id.
std::string CanvasTilesText(const Chunk& canvas);

// Checks an export and writes it to `path` as one structure section named `name`
// with "tiles", "width" and "height". Returns the empty text on success, otherwise
// why nothing was written: a name the structure files cannot hold as a section, a
// tile the format cannot name, or a tiles text that does not hold width x height
// characters (a structure reader would lay it out misaligned).
std::string ExportStructure(const Chunk& canvas, const TileRegistry& tiles, const std::string& name,
                            int width, int height, const std::string& path = StructureExportFile());

// True for a name that works as a section of a structure file: letters, digits and
// underscores, 1..127 of them.
bool IsValidStructureName(const std::string& name);

// The two windows of the menu screen's developer tools.
struct MenuToolsPlaces {
    PanelRect mapGen, debugMenu;
};

// The editor's world-generation window: shown as "Settings", but a window of its own,
// so that its place and size never become those of the game's "Settings" window.
constexpr const char* kEditorSettingsWindow = "Settings##editor";

class DevTools {
  public:
    // --- map-generation preview ("Map Gen Screen") --------------------------------------
    NoiseGenerator previewLandNoise;
    NoiseGenerator previewMoistureNoise;
    int previewSeed = 0;
    // "Debug Menu" shown; the grave accent toggles it on the menu screen.
    bool debugMenuOpen = false;

    // --- viewers --------------------------------------------------------------------------
    // Glyph names and item ids, each built the first time its viewer is drawn.
    std::vector<std::string> glyphNames;
    std::vector<std::string> itemIds;
    bool glyphNamesBuilt = false;
    bool itemIdsBuilt = false;
    // The line picked in either viewer's list (the viewers share it).
    int listIndex = -1;
    std::string chosenGlyph;
    std::string chosenItem;
    int attributeIndex = -1;
    std::string chosenAttribute;

    // Start-up: the preview noise (value-cubic, frequencies 0.6 and 0.9, random seeds).
    void Init();
    // Puts the tool windows at their computed places again whenever those change (the
    // application window was resized), like the game's own windows.
    WindowPlacer placer;

    // Menu screen: "Map Gen Screen" always, "Debug Menu" while open. The debug menu's
    // buttons switch the viewers' flags in `ui` and open the editor (`gameState`).
    void DrawMapGenPreview(const PanelRect& place);
    void DrawDebugMenu(const PanelRect& place, Game& game, UiState& ui, int& gameState,
                       const SoundRegistry& sounds);
    // "Open Custom Structure Editor": the Editor state over a world started again with
    // the current land and temperature seeds.
    void OpenEditor(Game& game, int& gameState);

    // Viewers, in every state while their flags are set. Only one is open at a time:
    // with both flags set the item viewer stays.
    void DrawViewers(const PanelRect& place, UiState& ui, Game& game);
    void DrawGlyphViewer(const PanelRect& place, GlyphCatalogue& glyphs);
    void DrawItemViewer(const PanelRect& place, const ItemRegistry& items);
};
