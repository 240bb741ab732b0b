#pragma once
// What a world knows about its people as a whole: the factions generated for it with
// their leaders, enemies and allies, the names of its leaders and notable people
// (both feed rumours), and how many creatures of each kind the player has killed
// (kill quests). Created with a new world, saved in "save.eid" and read back with it.

#include <map>
#include <string>
#include <vector>

#include "random.h"

class Factions;
class Game;
struct EidData;
struct EidDocument;

struct WorldPeople {
    std::vector<std::string> factionNames; // the generated factions, in creation order
    std::vector<std::string> notableNames; // leaders and unique persons
    std::map<std::string, int> kills;      // creature name -> killed by the player

    void Clear();
};

// Gives each generated faction "Zombie" and one other generated faction as enemies
// and, one time in two, one of the remaining generated factions as its ally.
void GenerateFactionRelations(Factions& factions, const std::vector<std::string>& generated,
                              RandomDraw draw = StdRandom);

// A new world: four generated factions, each with a leader written to
// "entities/leaders/", their enemies and allies, and fifteen notable persons of
// "Human_W" written to "entities/unique/". Replaces the game's lists.
void CreateFactionsAndPeople(Game& game);

// Adds the world's factions (with leader, enemies and allies), notable names and kill
// counts to the save document, in a section of their own that older saves lack.
void AddWorldPeople(EidData& doc, const WorldPeople& people, const Factions& factions);
// Reads them back from "save.eid"; a save without them gives empty lists. Every
// faction it names is registered. Counts are bounded so that nothing read sizes a loop.
void ReadWorldPeople(const std::string& savePath, WorldPeople& people, Factions& factions);
