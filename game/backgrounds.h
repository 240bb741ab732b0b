#pragma once
// Character backgrounds: the stories offered at character creation with their
// starting items.

#include <string>
#include <vector>

struct Background {
    std::string name;
    std::string description;
    std::vector<std::string> items;
    std::vector<int> itemAmounts;
};

// The largest starting amount of one item a background may give.
constexpr int kMaxStartingAmount = 999;

// Reads "backgrounds/bgs.eid" in file order. An amount that is not a whole number in
// 0..kMaxStartingAmount is reported and reads as 0, so it can never size a huge loop;
// lists of different lengths are reported (only pairs that exist are used later).
std::vector<Background> LoadBackgrounds();
