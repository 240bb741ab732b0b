// Recipes: loading, searching by material, listing components and crafting.

#include "crafting/crafting.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "inventory/inventory.h"
#include "items/item_registry.h"
#include "player/sound_out.h"
#include "tembrix/core/log.h"
#include "tembrix/objects/tokenizer.h"

// The tables are rebuilt from scratch, so loading again at the next game start lists
// each recipe once in a search.
void Crafting::LoadRecipes() {
    // savedRecipes is not cleared, so the player's saved ids outlast a reload.
    recipes.clear();
    materialIndex.clear();

    EidDocument index;
    // The result is not checked: if the file can't be opened, index stays empty, the loop below
    // runs zero times and there are no recipes.
    Eid::ReadSection(kRecipeFile, "SECTIONS", index, true);
    for (const std::string& result : Eid::GetList(index, "sections")) {
        // A new document for each recipe, because reading into a used one would mix in the
        // previous recipe's keys.
        EidDocument section;
        Eid::ReadSection(kRecipeFile, result, section, true);
        const std::vector<std::string> list = Eid::GetList(section, "recipe");

        Recipe recipe;
        recipe.result = result;
        bool valid = true;
        // The list alternates component and count: [Rock,2,Stick,1] gives Rock 2 and Stick 1. A
        // last component without a count is not reached here and is reported further down.
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            // ParseInt leaves count alone on failure, so text that is no number stays 0 and is
            // caught by the same test as a zero or negative count.
            int count = 0;
            Eid::ParseInt(list[i + 1], count);
            // A count that is not a positive number would make crafting free or even
            // give components back.
            if (count < 1) {
                LOG("Recipe '" + result + "' in " + kRecipeFile + ": count '" + list[i + 1] +
                        "' of '" + list[i] + "' is not a positive number; recipe skipped.",
                    kLogRed);
                valid = false;
                break;
            }
            // A component listed twice keeps its last count; the two are not added up.
            recipe.components[list[i]] = count;
        }
        for (const std::string& use : Eid::GetList(section, "tools")) {
            // A use that ToolVerb hands back unchanged is taken as unknown. Testing valid first
            // limits the log to one report for each recipe.
            if (valid && ToolVerb(use) == use) {
                LOG("Recipe '" + result + "' in " + kRecipeFile + ": tool '" + use +
                        "' is not a tool use; recipe skipped.",
                    kLogRed);
                valid = false;
            }
            recipe.tools.push_back(use);
        }
        // Must come before the indexing below, so that a skipped or repeated recipe leaves no
        // entries in materialIndex. Of two valid recipes with the same result, the first stays.
        if (!valid || recipes.count(result)) continue;
        if (list.size() % 2 != 0)
            LOG("Recipe '" + result + "' in " + kRecipeFile + ": component '" + list.back() +
                    "' has no count; ignored.",
                kLogRed);

        // components is a map, so a result is entered just once under each of its components.
        for (const auto& component : recipe.components)
            materialIndex[component.first].push_back(result);
        recipes.emplace(result, recipe);
    }
}

std::string ToolNeeded(const std::string& use) {
    return "a " + use + " tool";
}

std::vector<std::string> Crafting::SearchRecipes(const std::string& material) const {
    const bool isResult = recipes.count(material) > 0;
    const auto uses = materialIndex.find(material);
    if (!isResult && uses == materialIndex.end()) return {};
    std::vector<std::string> found;
    // The item's own recipe leads; the recipes using it follow in the order LoadRecipes met them.
    if (isResult) found.push_back(material);
    if (uses != materialIndex.end())
        found.insert(found.end(), uses->second.begin(), uses->second.end());
    return found;
}

namespace {

// Lower case, without the spaces around it, so "  Stick" and "STICK" compare equal.
std::string Folded(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    std::string folded = text.substr(first, last - first + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

} // namespace

std::vector<std::string> Crafting::SearchRecipesByName(const std::string& text,
                                                       const ItemRegistry& registry) const {
    const std::string wanted = Folded(text);
    // Empty text is contained in every name, so without this return it would match all recipes.
    if (wanted.empty()) return {};
    // A typed text matches a name that contains it ("knife" finds "Stone Knife"), or
    // an id spelled out in full.
    const auto matches = [&](const std::string& id) {
        return Folded(registry.NameOf(id)).find(wanted) != std::string::npos ||
               Folded(id) == wanted;
    };
    std::vector<std::string> found;
    // Shared by both passes below: a recipe found by its own name is not listed again for one of
    // its components.
    std::set<std::string> listed;
    // The recipes named so come first, by name; then those using a component named so.
    for (const std::string& result : ByName(AllResults(), registry))
        if (matches(result) && listed.insert(result).second) found.push_back(result);
    // Copied into a sorted set because materialIndex has no fixed order; the results would
    // otherwise come out in an order that depends on hashing.
    std::set<std::string> components;
    for (const auto& entry : materialIndex) components.insert(entry.first);
    for (const std::string& component : components) {
        if (!matches(component)) continue;
        for (const std::string& result : SearchRecipes(component))
            if (listed.insert(result).second) found.push_back(result);
    }
    return found;
}

// The order is that of the hash map and means nothing; callers sort with ByName before showing it.
std::vector<std::string> Crafting::AllResults() const {
    std::vector<std::string> results;
    results.reserve(recipes.size());
    for (const auto& entry : recipes) results.push_back(entry.first);
    return results;
}

std::vector<std::string> Crafting::ByName(std::vector<std::string> results,
                                          const ItemRegistry& registry) {
    std::sort(results.begin(), results.end(), [&](const std::string& a, const std::string& b) {
        // Ids settle equal names, which keeps the order of items with the same display name from
        // changing between calls.
        const std::string nameA = registry.NameOf(a), nameB = registry.NameOf(b);
        return nameA != nameB ? nameA < nameB : a < b;
    });
    return results;
}

std::string Crafting::RecipeName(const std::string& result, const ItemRegistry& registry) {
    return registry.NameOf(result);
}

std::vector<RecipeSuggestion> Crafting::Suggestions(const Inventory& inventory,
                                                    const ItemRegistry& registry) const {
    // Recipes are visited in name order, so both lists are already sorted and only need joining,
    // craftable ones first.
    std::vector<RecipeSuggestion> now, oneMore;
    for (const std::string& result : ByName(AllResults(), registry)) {
        // A recipe whose result has no definition cannot be crafted (CraftItem).
        if (registry.items.count(result) == 0) continue;
        const std::vector<std::string> missing = MissingComponents(result, inventory, registry);
        if (missing.empty()) {
            now.push_back({result, ""});
            continue;
        }
        // Tools count as well as components. With a recipe of 2 Rock and 1 Stick, holding one of
        // each leaves only "1 x Rock" missing and qualifies; holding nothing leaves two things
        // missing and does not.
        if (missing.size() != 1) continue;
        // One component short counts only when something carried goes into the recipe:
        // otherwise every one-component recipe would be "one thing" away.
        bool carriesPart = false;
        for (const auto& component : recipes.at(result).components)
            for (const Item& item : inventory.items)
                carriesPart = carriesPart || (item.id == component.first && item.amount > 0);
        if (carriesPart) oneMore.push_back({result, missing.front()});
    }
    now.insert(now.end(), oneMore.begin(), oneMore.end());
    return now;
}

std::string Crafting::SuggestionLabel(const RecipeSuggestion& suggestion,
                                      const ItemRegistry& registry) {
    const std::string name = RecipeName(suggestion.result, registry);
    return suggestion.needs.empty() ? name : name + " (needs " + suggestion.needs + ")";
}

std::vector<std::string> Crafting::MissingComponents(const std::string& result,
                                                     const Inventory& inventory,
                                                     const ItemRegistry& registry) const {
    std::vector<std::string> missing;
    const auto recipe = recipes.find(result);
    if (recipe == recipes.end()) return missing;
    for (const auto& [component, count] : recipe->second.components) {
        int held = 0;
        for (const Item& item : inventory.items)
            if (item.id == component) {
                // Stops at the first entry with this id, even if a later one holds more, to agree
                // with what TryCraft can take.
                held = item.amount;
                break;
            }
        // A negative amount counts as none, so the shortage never exceeds the recipe's count.
        // Needing 3 and holding 1 gives "2 x".
        if (held < count)
            missing.push_back(std::to_string(count - std::max(held, 0)) + " x " +
                              registry.NameOf(component));
    }
    for (const std::string& use : recipe->second.tools)
        if (!inventory.HasTool(use)) missing.push_back(ToolNeeded(use));
    return missing;
}

std::vector<std::string> Crafting::RecipeComponents(const std::string& result,
                                                    const ItemRegistry& registry) const {
    std::vector<std::string> lines;
    const auto recipe = recipes.find(result);
    if (recipe == recipes.end()) return lines;
    for (const auto& [component, count] : recipe->second.components)
        lines.push_back(registry.NameOf(component) + " x " + std::to_string(count));
    for (const std::string& use : recipe->second.tools) {
        std::string line = ToolNeeded(use) + " (kept)";
        // Raises the first letter only, since ToolNeeded is worded for the middle of a sentence.
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        lines.push_back(line);
    }
    return lines;
}

// Only the first entry of each id counts: two separate entries of one unit do not
// add up to a component needing two.
std::string Crafting::TryCraft(const std::string& result, Inventory& inventory) const {
    const auto recipe = recipes.find(result);
    if (recipe == recipes.end()) return kCraftNone;

    // Tools and amounts are all checked before anything is taken, so a return of kCraftNone leaves
    // the inventory as it was.
    for (const std::string& use : recipe->second.tools)
        if (!inventory.HasTool(use)) return kCraftNone;
    // emplace ignores an id it already has, which keeps the first entry. The pointers lead into
    // inventory.items, so nothing may be added to or removed from it while they are in use.
    std::unordered_map<std::string, Item*> firstEntry;
    for (Item& item : inventory.items) firstEntry.emplace(item.id, &item);

    for (const auto& [component, count] : recipe->second.components) {
        const auto entry = firstEntry.find(component);
        if (entry == firstEntry.end() || entry->second->amount < count) return kCraftNone;
    }
    // Cannot run short, as the loop above has checked each amount. Taking 2 from an entry of 2
    // leaves it at zero; CraftItem compacts the inventory afterwards.
    for (const auto& [component, count] : recipe->second.components)
        firstEntry[component]->amount -= count;
    return result;
}

bool Crafting::CraftItem(const std::string& result, Inventory& inventory, ItemRegistry& registry,
                         const SoundOut& sounds, int& selectedItemIndex) const {
    // The registry is asked first because TryCraft already takes the components: with the tests
    // swapped, a result without a definition would use them up and give nothing.
    if (registry.items.count(result) == 0 || TryCraft(result, inventory) == kCraftNone) {
        sounds.Named("fail");
        return false;
    }
    // The entries change from here on, so the old index might point at a different item.
    selectedItemIndex = 0;
    inventory.AddItem(registry.Make(result), 1);
    sounds.Named("craft");
    inventory.Compact();
    return true;
}
