#pragma once
// What a person says: the line chosen by its quest, its mood and its faction, the
// rumours it passes on about the world's factions and notable people, and what it
// remembers of the player ("Remember me?").

#include <string>
#include <vector>

#include "entities/entity.h"
#include "map/chunk.h"
#include "random.h"

class Dialogue;
class Game;
class ItemRegistry;
struct WorldPeople;

// The strongest of the three feelings towards the player, by magnitude.
float StrongestFeeling(const Entity& person);

// Sets the person's line: a request for help while it has a quest and is not out for
// a fight with the player (the item by its display name from `items`, when given);
// otherwise, when calm (every feeling below 2 in magnitude), a calm line of its
// faction ("Human_W" wanderers, "Farmer") or the line it had; otherwise a line of the
// list of its strongest feeling (happiness first, then trust, then fear). An index
// beyond a short list is drawn within the list's real length; an empty list leaves
// the line as it was.
void ChooseLine(Entity& person, const Dialogue& dialogue, RandomDraw draw = StdRandom,
                const ItemRegistry* items = nullptr);

// The request of a person's quest: "Hey, would you be able to help me out? I need you
// to find me a Cordage." or "... I need you to kill a Zombie."
std::string QuestLine(const Entity& person, const ItemRegistry* items);

// "Have you heard about <notable name>?" or "... the group calling themselves
// '<faction>'?", or "" when the list drawn from is empty.
std::string Rumour(const WorldPeople& people, RandomDraw draw = StdRandom);

// A player selected the tile at `local` in the current chunk: a living person there
// passes on a rumour one time in ten and otherwise chooses its line.
void RefreshLine(Game& game, LocalPos local, RandomDraw draw = StdRandom);

// One sentence per remembered thing, in memory order, a text already told skipped:
// "I traded with you for a Canned Beans, and " ... the last one ending in ".".
std::vector<std::string> MemorySentences(const Entity& person);

// What the person answers "Remember me?": "You don't look familiar." or "Yeah, I
// remember you. " followed by its memory sentences.
std::string RememberMeLine(const Entity& person);
