#pragma once
// Which windows and panels are shown, and the popup notices.

#include <map>
#include <string>

struct Tile;
struct Item;

namespace GameState {
constexpr int Playing = 0;
constexpr int Menu = 1;
constexpr int Editor = 2;
} // namespace GameState

struct UiState {
    bool statsShown = true;
    bool debugShown = false;
    bool craftingShown = false;
    bool helpShown = true;
    bool equipmentShown = true;
    bool settingsShown = false;
    bool mapShown = false;
    bool consoleShown = false;
    bool glyphViewerShown = false;
    bool itemViewerShown = false;
    bool clearSelection = false;
    bool itemUse = false;
    bool tradeMode = false;
    std::string statsButtonLabel = "Close Stats";
    // Popup notices, title -> text, each drawn as its own window until closed.
    std::map<std::string, std::string> popups;

    // Inserts or replaces the notice of that title.
    void ShowPopup(const std::string& title, const std::string& text) { popups[title] = text; }
};

// The tile the player selected with E and a direction, and the loose item on it.
struct Selection {
    Tile* tile = nullptr;
    const Item* item = nullptr;
    void Clear() {
        tile = nullptr;
        item = nullptr;
    }
};
