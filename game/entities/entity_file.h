#pragma once
// The creature file of a chunk, "entities/" + chunk stem + ".eid": written with the
// chunk whenever it is saved or unloaded, read back with it, so corpses, wildlife and
// zombies are where they were. Section "NAMES" lists one entry per creature and a
// closing entry "end" (readers take every entry but the last). Each creature entry
// begins with its uid and names its own section: "health", "behaviour", "damage",
// "entDisplayName", "faction", and the kind, position, state and carried items.

#include <string>
#include <vector>

#include "map/world.h"

struct Entity;

// Most creatures one file may list and most items or sounds one creature may carry;
// anything beyond is reported and left out.
constexpr size_t kMaxCreaturesPerFile = 200;
constexpr size_t kMaxCarriedPerCreature = 100;

// The file's text for the creatures of a chunk, in list order.
std::string CreatureFileText(const std::vector<Entity*>& creatures);

// Writes the creature file of a chunk (an empty list when it has none), creating the
// entities folder when needed, as the creature file of the chunk on `onLevel`. Safe on
// a worker thread: it logs nothing.
bool WriteCreatureFile(const std::string& saveName, const Chunk& chunk,
                       int32_t onLevel = Level::Ground);

// What a creature file gave: whether it was there, the creatures it lists, and one
// line per entry that was damaged (skipped or partly read).
struct CreatureFileContents {
    bool opened = false;
    std::vector<SavedCreature> creatures;
    std::vector<std::string> problems;
};
CreatureFileContents ReadCreatureFileAt(const std::string& path);
