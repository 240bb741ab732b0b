#pragma once
// What an item does by the world's rules: how it grows, burns, springs, protects its
// wearer, holds other items and builds. Each field is an optional key of the item's
// entry in the item files; every default does nothing, so an entry without these keys
// is a plain item. The rules that use them read these fields, never an item id, so an
// item added in the content behaves like a shipped one with the same keys.

#include <string>
#include <vector>

#include "content_error.h"
#include "tembrix/objects/tokenizer.h"

struct Item;

struct ItemRules {
    // "growsInto": lying on planted soil, it ripens into this item when the soil's
    // growth time runs out.
    std::string growsInto;
    // "spreads": lying on a tile, it now and then creeps onto a dry walkable
    // neighbour (never into a container).
    bool spreads = false;
    // "keepsFire": a fire on its tile neither spreads nor goes out; it warms the
    // player and cooks what the item holds.
    bool keepsFire = false;
    // "burnsOutInto": a burner whose last use lit a fire leaves this item in hand.
    std::string burnsOutInto;
    // "springsInto": stepping onto it springs it into this item and hurts the one
    // who stepped by "springDamage".
    std::string springsInto;
    int springDamage = 0;
    // "keepsFooting": worn on the feet, the wearer never sticks in mud or deep water.
    bool keepsFooting = false;
    // "putsOffTraders": worn at the neck, people refuse to trade with the wearer.
    bool putsOffTraders = false;
    // "holdsItems": dropped on a tile, it becomes a container.
    bool holdsItems = false;
    // "buildsWall" / "buildsFloor": the tile "Place Wall" / "Place Floor" makes of
    // it, taking "buildCost" units (at least 1).
    std::string buildsWall;
    std::string buildsFloor;
    int buildCost = 1;
    // "placesDoor": placed on a tile, it becomes a closed door.
    bool placesDoor = false;
    // "toolUse": what the item does as a tool ([cutting], [chopping], ...; see
    // kToolUses): held, it works tiles and corpses; carried, it serves recipes that
    // ask for that use, without being used up.
    std::vector<std::string> toolUses;
    // "butcherYield": butchering a corpse with a cutting tool gives this many more of
    // each unit of this item the corpse carries.
    int butcherYield = 0;
    // "harvestSeeds": picked from planted soil, this crop gives back one or two of
    // these seeds.
    std::string harvestSeeds;

    // True when the item builds a wall or a floor.
    bool Builds() const { return !buildsWall.empty() || !buildsFloor.empty(); }
    // True when the item serves as a tool for `use`.
    bool Does(const std::string& use) const;
};

// The tool uses an item can have, each with the verb its button shows.
struct ToolUse {
    const char* name;
    const char* verb;
};
constexpr ToolUse kToolUses[] = {
    {"cutting", "Cut"},    // a knife: plant fibre, butchering, leather work
    {"chopping", "Chop"},  // an axe: trees
    {"breaking", "Break"}, // an axe, a club, a hoe: walls taken down
};
// The verb for a use ("Chop"); the use itself for one not in the table.
std::string ToolVerb(const std::string& use);
// The use butchering a corpse takes, and the one taking a wall down takes.
constexpr const char* kButcheringUse = "cutting";
constexpr const char* kWallBreakingUse = "breaking";

// Reads the optional rule keys of one item entry. A malformed value is reported and
// keeps its default; a build cost below 1 is reported and reads as 1.
void ReadItemRules(const EidDocument& doc, const ContentSource& source, ItemRules& rules);

// The button that builds with `material`: "Place Wall ( 1 x Rock )" or
// "Place Floor ( 1 x Rock )", naming the cost and the material.
std::string BuildLabel(bool wall, const Item& material);
