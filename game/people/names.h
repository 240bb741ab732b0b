#pragma once
// Generated names: first names for people, harsh words, faction names, leaders' and
// notable people's names. Every name is built from the fixed word tables below, with
// words picked by a Mersenne Twister of each thread's own (seeded once from the clock
// in seconds) and the choice of form and a few coin flips taken from the game's
// shared random source.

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

// Restarts this thread's word picker from a fixed seed (tests that need a fixed
// sequence of names). Without it the picker seeds itself from the clock on first use.
void SeedWords(uint32_t seed);
// A word of the table, chosen uniformly by this thread's word picker.
const std::string& PickRandom(const WordTable& table);

// A first name: a start, one time in two a middle, an end; capitalised. No spaces.
std::string PersonName();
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
