/*
 * Picks the next play hint that is due and builds its text. NextHint walks the kHints table in
 * order, passing over hints already marked in `shown`, and asks each remaining row's condition
 * about the current game. The conditions only look at the player, the clock, the weather, the
 * recipes or the cells in view. HintLine then puts the name of the currently bound key into the
 * chosen row's text. Marking a hint as shown is left to the caller; until that is done, NextHint
 * can return the same one again.
 */
#include "hints.h"

#include <cstdio>

#include "crafting/crafting.h"
#include "entities/entity.h"
#include "game.h"
#include "key_actions.h"
#include "map/map_clock.h"
#include "map/world.h"
#include "player/movement.h"

namespace {

// Hunger and thirst start full: a hint once either has fallen this far.
constexpr float kFallenGauge = 90.0f;

// True when `seen` holds for a tile the player can see.
template <typename Seen> bool InView(Game& game, Seen seen) {
    World& world = game.world;
    // The end bounds are exclusive: rows -3 to 3 visit -3 up to 2. A cell without a tile is
    // skipped, and the scan stops at the first match.
    const World::ShownCells& view = world.shownCells;
    for (int32_t row = view.rowStart; row < view.rowEnd; ++row)
        for (int32_t col = view.colStart; col < view.colEnd; ++col) {
            const Tile* tile = world.GetTile({row, col});
            if (tile && seen(*tile)) return true;
        }
    return false;
}

bool GaugeFalling(Game& game) {
    // Strictly below: a gauge at exactly 90 gives no hint yet.
    return game.player.thirst < kFallenGauge || game.player.hunger < kFallenGauge;
}
bool NightFalls(Game& game) {
    return !IsDaytime(game.world.timeOfDay);
}
bool RainOrWet(Game& game) {
    // Only water counts as wet here; being covered in another liquid does not.
    return game.world.weather != Weather::Clear || game.player.coveredIn == LiquidKind::Water;
}
bool HostileInSight(Game& game) {
    return InView(game, [](const Tile& t) { return t.entity && t.entity->Threatening(); });
}
bool ItemOnGround(Game& game) {
    return InView(game, [](const Tile& t) { return t.hasItem; });
}
bool PersonMet(Game& game) {
    return InView(game, [](const Tile& t) {
        return t.entity && t.entity->isPerson && t.entity->Alive() && !t.entity->hostile;
    });
}
bool RecipeReady(Game& game) {
    // A recipe without components has nothing to be missing, so it is passed over rather than
    // counted as ready.
    for (const auto& [result, recipe] : game.crafting.recipes)
        if (!recipe.components.empty() &&
            game.crafting.MissingComponents(result, game.inventory, game.itemRegistry).empty())
            return true;
    return false;
}
bool StairsInSight(Game& game) {
    return InView(game, [](const Tile& t) {
        return t.levelChange != 0;
    });
}
bool HurtOrBleeding(Game& game) {
    return game.player.health < kMaxHealth || game.player.bleeding > 0;
}

} // namespace

// name, the key it names, the line, when it is due.
const std::array<HintInfo, HintKind::Count> kHints = {{
    {"thirst or hunger", KeyAction::Interact,
     "Hint: thirst and hunger fall. Drink beside water (%s and a direction) and eat food "
     "from the inventory.",
     GaugeFalling},
    {"night", KeyAction::Flashlight,
     "Hint: night is dark and cold. Press %s for the flashlight, or stay by a fire.", NightFalls},
    {"rain and wetness", KeyAction::Equipment,
     "Hint: rain wets you and you get cold. Find a roof, or wear a coat (%s: equipment).",
     RainOrWet},
    {"hostile creature", KeyAction::Pause,
     "Hint: a hostile creature is in sight. Walk into it to strike, or run; %s pauses.",
     HostileInSight},
    {"item on the ground", KeyAction::Interact,
     "Hint: something lies on the ground. Press %s and its direction, then Collect.", ItemOnGround},
    {"person met", KeyAction::Interact,
     "Hint: a person. Press %s and their direction to talk, trade or ask them to follow.",
     PersonMet},
    {"recipe ready", KeyAction::Crafting, "Hint: you carry what a recipe needs. Press %s to craft.",
     RecipeReady},
    {"stairs", KeyAction::Look,
     "Hint: stairs and cave mouths lead up or down; step onto them. Press %s to look at what is around.",
     StairsInSight},
    {"hurt or bleeding", KeyAction::Wait,
     "Hint: you are hurt. A bandage stops bleeding; well fed, you heal in time (%s waits).",
     HurtOrBleeding},
}};

int NextHint(Game& game, int32_t shown) {
    // A row's index is both its priority and its number in `shown`, so reordering kHints changes
    // which marks belong to which hint. The mark is tested first, which spares shown hints their
    // scan of the view.
    for (int hint = 0; hint < HintKind::Count; ++hint)
        if (!HintShown(shown, hint) && kHints[static_cast<size_t>(hint)].due(game)) return hint;
    return -1;
}

std::string HintLine(int hint, const KeyBindings& keys) {
    // `hint` must be a valid row; NextHint's -1 for "nothing due" has to be caught before this
    // call.
    const HintInfo& info = kHints[static_cast<size_t>(hint)];
    const std::string key = KeyName(keys.Key(info.keyAction));
    char line[256];
    // The table's text is the format string and the key name its sole argument, so each row needs
    // exactly one %s. A line longer than 255 characters is cut, still terminated.
    std::snprintf(line, sizeof line, info.text, key.c_str());
    return line;
}
