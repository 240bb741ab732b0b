#pragma once
// Quests: about one person in four asks the player to find it an item it wants or to
// kill a creature of some kind. The player completes a find quest by handing the item
// over, a kill quest by having killed such a creature since the quest was given; the
// person gives a reward, remembers being helped, and has no quest any more.

#include <string>
#include <vector>

#include "entities/entity.h"
#include "random.h"

struct Inventory;
class ItemRegistry;
struct WorldPeople;

// The creatures a kill quest may name, in kind order (creature names, as the player's
// kills count them): the kinds marked as quarry in the creature kinds table.
const std::vector<std::string>& QuestCreatures();

// A person without a quest is given one with chance 1/4: half of them find quests for
// an item of the trade table's wants, half kill quests for a creature kind.
void MaybeGiveQuest(Entity& person, const WorldPeople& people, RandomDraw draw = StdRandom);

// The draws behind a new person's quest, taken from its uid: the quest is part of who
// the person is, and the world's shared random sequence stays as it was without quests.
RandomDraw QuestDraw(int32_t uid);

// The player killed a creature: counted by name for kill quests.
void CountKill(WorldPeople& people, const Entity& killed);

// True when the person has a quest the player can complete now.
bool QuestReady(const Entity& person, const Inventory& inventory, const WorldPeople& people);

// Completes a ready quest: the found item is handed over, a reward from the trade
// table's rewards is given, the person remembers being helped (trust and happiness +1,
// for good) and its quest target becomes "nthng". Returns the reward's id, or "" when
// the quest was not ready (nothing changes).
std::string CompleteQuest(Entity& person, Inventory& inventory, ItemRegistry& registry,
                          const WorldPeople& people, RandomDraw draw = StdRandom);
