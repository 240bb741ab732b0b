#pragma once
// Generated names: first names for people, harsh words, faction names, leaders' and
// notable people's names. Every name is built from the fixed word tables below, with
// the words, the form and the coin flips all taken from one draw source (the game
// generator unless a test passes its own).

#include <cstdint>
#include <string>
#include <vector>

#include "random.h"

namespace Names {

using WordTable = std::vector<std::string>;

extern const WordTable adjectives;
extern const WordTable articles;
extern const WordTable groups;
extern const WordTable ordinals;
extern const WordTable pluralTitles;
extern const WordTable titles;
extern const WordTable bodyParts;
extern const WordTable materials;
extern const WordTable nameStarts;
extern const WordTable nameMiddles;
extern const WordTable nameEnds;
extern const WordTable harshStarts;
extern const WordTable harshMiddles;
extern const WordTable harshEnds;

// A word of the table, chosen uniformly by the draw (every name comes from the game's
// draws, so the same world seed names the same people).
const std::string& PickRandom(const WordTable& table, const RandomDraw& draw = StdRandom);

// A first name: a start, one time in two a middle, an end; capitalised. No spaces.
std::string PersonName(RandomDraw draw = StdRandom);
// A harsh word: a start, one or two middles and an end, with a hyphen before the
// middles and before the end one time in four each.
std::string HarshName(RandomDraw draw = StdRandom);
// A faction name in one of five forms ("The Raiders of the Grim Dead", "Fifth Clan",
// "Iron Nomads", "The Lost Madmen", "Kragox Cult" / "The Cult of Kragox").
std::string FactionName(RandomDraw draw = StdRandom);
// A leader's name: a first name with a title ("Ar, the Grim King", "Tor the Third
// Killer", "Wes, Rotten Eye").
std::string LeaderName(RandomDraw draw = StdRandom);
// A notable person's name: "Ar the Grim", "Tor the Last".
std::string UniqueName(RandomDraw draw = StdRandom);

} // namespace Names
