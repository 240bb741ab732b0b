#pragma once
// Hints for a first game: one short line in the action log, once, the first time each
// situation a new player should know about comes up (thirst falling, night, rain, a
// hostile creature in sight, ...). Each line names the key to press as the player has
// bound it. Which hints were given is the player's (kept in the settings), so each is
// given once in the player's first game; "Hints" in the settings turns them off.
//
//     const int hint = NextHint(game, settings.hintsShown);
//     if (hint >= 0) {
//         log.Append(HintLine(hint, settings.keys));
//         settings.hintsShown = WithHintShown(settings.hintsShown, hint);
//     }

#include <array>
#include <cstdint>
#include <string>

struct Game;
struct KeyBindings;

namespace HintKind {
enum : int {
    ThirstOrHunger,
    Night,
    RainOrWet,
    HostileInSight,
    ItemOnGround,
    PersonMet,
    RecipeReady,
    Stairs,
    HurtOrBleeding,
    Count
};
} // namespace HintKind

// One hint: when it is due and what it says.
struct HintInfo {
    const char* name; // for tests and the log
    int keyAction;    // the KeyAction whose key the line names
    // The line; "%s" stands for the bound key's name.
    const char* text;
    // True when the situation has come up in the game as it stands.
    bool (*due)(Game& game);
};

extern const std::array<HintInfo, HintKind::Count> kHints;

// The first hint not yet given (`shown`: a bit per hint) whose situation has come up,
// or -1.
int NextHint(Game& game, int32_t shown);
// The hint's line with the key bound to its action.
std::string HintLine(int hint, const KeyBindings& keys);
inline bool HintShown(int32_t shown, int hint) {
    return (shown >> hint) & 1;
}
inline int32_t WithHintShown(int32_t shown, int hint) {
    return shown | (1 << hint);
}
