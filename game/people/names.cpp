/*
 * Builds names by joining words picked from fixed tables. PickRandom turns one draw into one word,
 * PersonName and HarshName join syllables into a single word, and the faction, leader and notable
 * forms combine those with whole words. The sequence of draws decides the result, so adding,
 * dropping or reordering a draw, or changing a table's length or order, changes the names a given
 * seed produces. The tables are filled during static initialisation, so initialisers of globals in
 * other source files must not rely on them.
 */
#include "people/names.h"

#include <cctype>

namespace Names {

// The tables must not be empty, as PickRandom uses their size as a modulus. "Forgotten" and
// "Eternal" are also in ordinals, which makes them likelier in UniqueName, where either table may
// be used.
const WordTable adjectives = {
    "Grand",   "Grim",    "Iron",      "Silent",   "Broken",  "Wandering", "Ancient",
    "Dead",    "Unborn",  "Shattered", "Strange",  "Crimson", "Hidden",    "Forgotten",
    "Eternal", "Hateful", "Violent",   "Weakened", "Lost",    "Fearful",   "Horrid"};
const WordTable articles = {"The"};
const WordTable groups = {"Raiders",    "Marauders",   "People",     "Children",
                          "Nomads",     "Brotherhood", "Cult",       "Clan",
                          "Assemblers", "Seekers",     "Reclaimers", "Creators",
                          "Wanderers",  "Bandits",     "Brothers",   "Sisters"};
const WordTable ordinals = {"First", "Second",    "Third",   "Fourth", "Fifth",
                            "Last",  "Forgotten", "Eternal", "True",   "False"};
// Plural, for groups in FactionName; the singular forms in titles are for one person in
// LeaderName.
const WordTable pluralTitles = {"Dawn",    "Corpses",    "Behemoths", "Machines",
                                "Killers", "Martyrs",    "Scrappers", "Explorers",
                                "Madmen",  "Scavengers", "Loners"};
const WordTable titles = {"Dawn",     "Corpse",   "One",    "Year",      "Behemoth",
                          "Machine",  "Killer",   "Martyr", "Shattered", "Exiled",
                          "Scrapper", "Explorer", "Madman", "King",      "God-King"};
const WordTable bodyParts = {"Leg",   "Eye",   "Arm",   "Brain", "Skull", "Hand",
                             "Chest", "Heart", "Teeth", "Lung",  "Lungs", "Eyes"};
const WordTable materials = {"Metal",      "Unnatural", "Rotten", "Rock", "Missing",
                             "Artificial", "Wire",      "Slag",   "Iron", "Rust"};
const WordTable nameStarts = {"Ar",   "Ba",  "Cal",  "Dan",  "El",  "Fenn", "Garen", "Hal",
                              "Is",   "Jon", "Kell", "Lora", "Mar", "Ner",  "Olin",  "Pax",
                              "Rin",  "Sam", "Tor",  "Var",  "Wes", "Yen",  "Zar",   "Ada",
                              "Bren", "Cor", "Dela", "Evan", "Har", "Jas"};
const WordTable nameMiddles = {"a",  "e",  "i",   "o",   "u",   "an",  "el",  "in", "or",
                               "ar", "en", "ir",  "on",  "un",  "al",  "ia",  "ea", "ai",
                               "io", "ou", "rin", "mar", "ten", "len", "vor", "lan"};
const WordTable nameEnds = {"a",  "e",   "i",   "o",   "u",   "n",   "r",   "s",  "l",  "m",
                            "t",  "son", "el",  "en",  "or",  "an",  "in",  "al", "as", "et",
                            "is", "lin", "mar", "den", "ric", "tam", "vor", "len"};
const WordTable harshStarts = {"Ark",   "Brak", "Cinder", "Dra",  "Eks",  "Fyr", "Ghul", "Hax",
                               "Ion",   "Junk", "Krag",   "Luma", "Murk", "Nex", "Ox",   "Pyra",
                               "Quell", "Rav",  "Scrap",  "Tarn", "Vox",  "Wyr", "Yara", "Zer",
                               "Ash",   "Brot", "Cyr",    "Drim", "Hex",  "Flux"};
const WordTable harshMiddles = {"a",   "e",   "i",   "o",   "u",   "ash",  "yr",  "ox",  "ek", "uk",
                                "irr", "unn", "rax", "vek", "zir", "vyn",  "ark", "usk", "io", "au",
                                "ea",  "ou",  "scr", "tek", "mut", "slag", "wyr", "os"};
const WordTable harshEnds = {"ak", "ek", "ik", "ok",  "uk",   "n",     "r",     "s",   "st",
                             "lk", "rk", "sk", "wyn", "ash",  "orn",   "usk",   "yra", "ex",
                             "os", "yr", "en", "or",  "mite", "shard", "scrap", "vex", "dusk"};

namespace {

std::string Capitalised(std::string text) {
    // toupper is undefined for negative char values, hence the cast to unsigned char. The start
    // tables already begin with capitals, so this matters only if a lowercase start is added.
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Chance 1/n as the draw decides it.
bool OneIn(RandomDraw& draw, int n) {
    // Spends one draw whatever the outcome, and needs n above 0.
    return PositiveMod(draw(), n) == 0;
}

} // namespace

const std::string& PickRandom(const WordTable& table, const RandomDraw& draw) {
    // With 21 adjectives a draw of 45 gives index 3, "Silent". The result refers into the table
    // itself, so the table must outlive it.
    return table[static_cast<size_t>(PositiveMod(draw(), static_cast<int>(table.size())))];
}

std::string PersonName(RandomDraw draw) {
    std::string name = PickRandom(nameStarts, draw);
    // The middle's draw happens only when the coin flip succeeds, so a name takes three or four
    // draws. Draws 0, 1, 5 give "Ar" + "n" = "Arn"; draws 1, 0, 1, 5 give "Ba" + "e" + "n" =
    // "Baen".
    if (OneIn(draw, 2)) name += PickRandom(nameMiddles, draw);
    name += PickRandom(nameEnds, draw);
    return Capitalised(name);
}

std::string HarshName(RandomDraw draw) {
    std::string name = PickRandom(harshStarts, draw);
    // The number of middles is drawn before the hyphen, and the loop's <= makes it one or two.
    // Draws 10, 1, 3, 2, 0, 0, 1 give "Krag", two middles, a hyphen, "i", "a", no second hyphen
    // and "ek": "Krag-iaek".
    const int extraMiddles = PositiveMod(draw(), 2);
    if (PositiveMod(draw(), 4) == 3) name += "-";
    for (int i = 0; i <= extraMiddles; ++i) name += PickRandom(harshMiddles, draw);
    if (PositiveMod(draw(), 4) == 3) name += "-";
    name += PickRandom(harshEnds, draw);
    return Capitalised(name);
}

std::string FactionName(RandomDraw draw) {
    const std::string& the = articles[0];
    // C++ does not fix the order in which the operands of + are evaluated. Each form therefore
    // takes its draws in separate statements; joining two picks in one expression could let
    // compilers produce different names from the same seed.
    switch (PositiveMod(draw(), 5)) {
    case 0: {
        std::string name = the + " " + PickRandom(groups, draw) + " of the ";
        // The optional adjective and the final one are drawn independently, so they can be the
        // same word.
        if (OneIn(draw, 3)) name += PickRandom(adjectives, draw) + " ";
        return name + PickRandom(adjectives, draw);
    }
    case 1: {
        std::string name = OneIn(draw, 3) ? the + " " : "";
        name += PickRandom(ordinals, draw);
        return name + " " + PickRandom(groups, draw);
    }
    case 2: {
        std::string name = PickRandom(adjectives, draw);
        return name + " " + PickRandom(groups, draw);
    }
    case 3: {
        std::string name = the + " " + PickRandom(adjectives, draw);
        return name + " " + PickRandom(pluralTitles, draw);
    }
    default:
        // An even split of the fifth form, giving each of the two harsh-word forms one faction
        // name in ten.
        if (1 + PositiveMod(draw(), 2) == 1) {
            std::string name = HarshName(draw);
            return name + " " + PickRandom(groups, draw);
        }
        std::string name = the + " " + PickRandom(groups, draw);
        return name + " of " + HarshName(draw);
    }
}

std::string LeaderName(RandomDraw draw) {
    std::string name = PersonName(draw);
    // The first name's draws come before the one that picks the form, so the form's place in the
    // sequence depends on whether PersonName used a middle.
    switch (PositiveMod(draw(), 3)) {
    case 0:
        name += ", ";
        if (OneIn(draw, 3)) name += "the ";
        name += PickRandom(adjectives, draw);
        return name + " " + PickRandom(titles, draw);
    case 1: name += " the " + PickRandom(ordinals, draw); return name + " " + PickRandom(titles, draw);
    default:
        name += ", ";
        // The coin picks the table, not the word: each of the 10 materials has a 1 in 20 chance
        // here, each of the 21 adjectives 1 in 42. Only the chosen table spends a draw.
        name += OneIn(draw, 2) ? PickRandom(materials, draw) : PickRandom(adjectives, draw);
        return name + " " + PickRandom(bodyParts, draw);
    }
}

std::string UniqueName(RandomDraw draw) {
    std::string name = PersonName(draw) + " the ";
    // Earlier names are not remembered, so two calls can return the same one.
    return name + (OneIn(draw, 2) ? PickRandom(adjectives, draw) : PickRandom(ordinals, draw));
}

} // namespace Names
