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
    // savedRecipes is not cleared here, so the ids the player saved outlast a reload, even one
    // whose recipe is no longer loaded.
    recipes.clear();
    materialIndex.clear();

    EidDocument index;
    Eid::ReadSection(kRecipeFile, "SECTIONS", index, true);
    // Each listed name serves twice: as the section to read next and as the id of the item the
    // recipe makes.
    for (const std::string& result : Eid::GetList(index, "sections")) {
        EidDocument section;
        Eid::ReadSection(kRecipeFile, result, section, true);
        const std::vector<std::string> list = Eid::GetList(section, "recipe");

        Recipe recipe;
        recipe.result = result;
        bool valid = true;
        // The list alternates id and count, and the bound stops before an id left without a
        // partner: "Rock, 2, Stick" gives Rock 2, while Stick is skipped here and reported further
        // down.
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            int count = 0;
            try {
                // std::stoi throws both for text that does not start with a number and for one
                // beyond the int range; either becomes 0 and is refused below. Trailing characters
                // are ignored, so "2.5" counts as 2.
                count = std::stoi(list[i + 1]);
            } catch (const std::exception&) {
                count = 0;
            }
            // A count that is not a positive number would make crafting free or even
            // give components back.
            if (count < 1) {
                LOG("Recipe '" + result + "' in " + kRecipeFile + ": count '" + list[i + 1] +
                        "' of '" + list[i] + "' is not a positive number; recipe skipped.",
                    kLogRed);
                valid = false;
                break;
            }
            // An id given twice keeps its last count rather than the sum: "Rock, 1, Rock, 3" needs
            // 3.
            recipe.components[list[i]] = count;
        }
        // Neither table has been touched yet, so a refused recipe leaves nothing behind in the
        // index. For a result listed twice the first valid recipe wins; without this test the
        // index would gain the components of a second recipe that emplace then refuses to store.
        if (!valid || recipes.count(result)) continue;
        if (list.size() % 2 != 0)
            LOG("Recipe '" + result + "' in " + kRecipeFile + ": component '" + list.back() +
                    "' has no count; ignored.",
                kLogRed);

        // The components are map keys, so a recipe enters each material's list once, and appending
        // keeps those lists in load order.
        for (const auto& component : recipe.components)
            materialIndex[component.first].push_back(result);
        recipes.emplace(result, recipe);
    }
}

std::vector<std::string> Crafting::SearchRecipes(const std::string& material) const {
    const bool isResult = recipes.count(material) > 0;
    const auto uses = materialIndex.find(material);
    if (!isResult && uses == materialIndex.end()) return {};
    std::vector<std::string> found;
    if (isResult) found.push_back(material);
    // A recipe that needs its own result as a component is in this list too, so its id comes out
    // twice here; SearchRecipesByName filters such repeats.
    if (uses != materialIndex.end())
        found.insert(found.end(), uses->second.begin(), uses->second.end());
    return found;
}

namespace {

// Lower case, without the spaces around it, so "  Stick" and "STICK" compare equal.
std::string Folded(const std::string& text) {
    // Only spaces and tabs at the ends are cut; blanks between words stay and must match. Text of
    // nothing but blanks folds to the empty string.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    std::string folded = text.substr(first, last - first + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// The display name of an item id, or the id itself when it has no definition.
const std::string& DisplayNameOf(const std::string& id, const ItemRegistry& registry) {
    // The result refers either into the registry or to the caller's own `id`, so both must outlive
    // its use; a temporary passed as `id` would leave the reference dangling once the statement
    // ends.
    const auto definition = registry.items.find(id);
    return definition != registry.items.end() ? definition->second.name : id;
}

} // namespace

std::vector<std::string> Crafting::SearchRecipesByName(const std::string& text,
                                                       const ItemRegistry& registry) const {
    const std::string wanted = Folded(text);
    // Blank input stops here, as it would otherwise match an item whose display name is blank.
    if (wanted.empty()) return {};
    // Every id the recipes know, in a fixed order so the list does not jump around.
    std::set<std::string> known;
    for (const auto& entry : recipes) known.insert(entry.first);
    // The index adds the materials that no recipe makes, which are missing from the keys of
    // `recipes`.
    for (const auto& entry : materialIndex) known.insert(entry.first);

    std::vector<std::string> found;
    std::set<std::string> listed;
    for (const std::string& id : known) {
        // Several ids can match, for instance two items sharing a display name, so the loop goes
        // on after a hit. Their results follow one another in id order, and `listed` drops a
        // recipe that uses both.
        if (Folded(id) != wanted && Folded(DisplayNameOf(id, registry)) != wanted) continue;
        for (const std::string& result : SearchRecipes(id))
            if (listed.insert(result).second) found.push_back(result);
    }
    return found;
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
                // Stopping at the first entry keeps this count in step with TryCraft, which would
                // refuse a total spread over two entries.
                held = item.amount;
                break;
            }
        // With 3 needed and 1 held the line starts "2 x". A negative amount is treated as 0, so
        // the shortage shown never exceeds the recipe's count.
        if (held < count)
            missing.push_back(std::to_string(count - std::max(held, 0)) + " x " +
                              DisplayNameOf(component, registry));
    }
    return missing;
}

std::vector<std::string> Crafting::RecipeComponents(const std::string& result,
                                                    const ItemRegistry& registry) const {
    std::vector<std::string> lines;
    const auto recipe = recipes.find(result);
    if (recipe == recipes.end()) return lines;
    for (const auto& [component, count] : recipe->second.components) {
        const auto definition = registry.items.find(component);
        const std::string name =
            definition != registry.items.end() ? definition->second.name : component;
        lines.push_back(name + " x " + std::to_string(count));
    }
    return lines;
}

// Only the first entry of each id counts: two separate entries of one unit do not
// add up to a component needing two.
std::string Crafting::TryCraft(const std::string& result, Inventory& inventory) const {
    const auto recipe = recipes.find(result);
    if (recipe == recipes.end()) return kCraftNone;

    // emplace leaves an existing key alone, so each id keeps the pointer to its first entry. The
    // pointers hold because nothing is added to or removed from the inventory in this method.
    std::unordered_map<std::string, Item*> firstEntry;
    for (Item& item : inventory.items) firstEntry.emplace(item.id, &item);

    // Every component is checked before one is taken; subtracting in this loop would lose the
    // earlier components when a later one is short.
    for (const auto& [component, count] : recipe->second.components) {
        const auto entry = firstEntry.find(component);
        if (entry == firstEntry.end() || entry->second->amount < count) return kCraftNone;
    }
    // The check above proved each key present, so operator[] cannot insert a null pointer here. An
    // entry may drop to 0 and stays in the list until the caller compacts it.
    for (const auto& [component, count] : recipe->second.components)
        firstEntry[component]->amount -= count;
    return result;
}

bool Crafting::CraftItem(const std::string& result, Inventory& inventory, ItemRegistry& registry,
                         const SoundOut& sounds, int& selectedItemIndex) const {
    // The registry is asked first, and the short circuit matters: TryCraft takes the components,
    // so for an id without a definition they would be gone with no item to make.
    if (registry.items.count(result) == 0 || TryCraft(result, inventory) == kCraftNone) {
        sounds.Named("fail");
        return false;
    }
    // Reached only after a successful craft; a failed one leaves the player's selection as it was.
    selectedItemIndex = 0;
    inventory.AddItem(registry.Make(result), 1);
    sounds.Named("craft");
    inventory.Compact();
    return true;
}
