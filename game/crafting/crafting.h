#pragma once
// Recipes: which components, in what numbers, make an item; the lookup from a
// component to the recipes that use it; and the recipes the player saved.

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class ItemRegistry;
struct Inventory;
struct SoundOut;

struct Recipe {
    std::string result;                    // id of the item it makes
    std::map<std::string, int> components; // component id -> count needed
    // Tool uses it needs ("cutting"): some carried or worn item must do each; tools
    // are not used up.
    std::vector<std::string> tools;
};

// How a recipe names a tool it needs: "a cutting tool".
std::string ToolNeeded(const std::string& use);

// A recipe the crafting window offers before anything is searched for: one that can be
// made now (`needs` empty), or one short of a single component ("1 x Stick").
struct RecipeSuggestion {
    std::string result;
    std::string needs;
};

// Returned by TryCraft when the inventory lacks components.
constexpr const char* kCraftNone = "none";
// The recipe file under "dat/eid/".
constexpr const char* kRecipeFile = "items/crafting_recipes.eid";

struct Crafting {
    std::set<std::string> savedRecipes;
    std::unordered_map<std::string, Recipe> recipes;
    std::unordered_map<std::string, std::vector<std::string>> materialIndex;

    // Reads the recipe file afresh (run at every game start): "recipe" alternates
    // component and count, "tools" (optional) lists tool uses. A recipe whose count is
    // not a number, or that asks for an unknown tool use, is reported in the engine log
    // and left out.
    void LoadRecipes();
    // Result ids for a material: the material itself first when it is a recipe
    // result, then every recipe using it, in load order. Exact, case-sensitive ids.
    std::vector<std::string> SearchRecipes(const std::string& material) const;
    // Result ids for what a player typed into the search, ignoring case and the
    // spaces around it: first the recipes whose display name contains the text (by
    // name), then the recipes using a component whose display name contains it
    // (searched as SearchRecipes does). An id matches only when typed in full. Each
    // result is listed once; an empty text finds nothing.
    std::vector<std::string> SearchRecipesByName(const std::string& text,
                                                 const ItemRegistry& registry) const;
    // What the player could make with what the inventory holds: every recipe that can
    // be crafted now, by name, then every recipe short of exactly one component of
    // which something is carried, by name. Counted as TryCraft counts.
    std::vector<RecipeSuggestion> Suggestions(const Inventory& inventory,
                                              const ItemRegistry& registry) const;
    // The name a recipe is shown by: its result's display name, never its id.
    static std::string RecipeName(const std::string& result, const ItemRegistry& registry);
    // A suggestion's line: "Stone Knife", or "Stone Knife (needs 1 x Cordage)".
    static std::string SuggestionLabel(const RecipeSuggestion& suggestion,
                                       const ItemRegistry& registry);
    // Result ids sorted by their display names (ids break ties).
    static std::vector<std::string> ByName(std::vector<std::string> results,
                                           const ItemRegistry& registry);
    // What the inventory lacks for a recipe, counted as TryCraft counts (the first
    // entry of each id): one "2 x Plant Fiber" per component short, in component
    // order, then "a cutting tool" per tool use no carried or worn item has. Empty
    // when nothing is missing or the recipe is unknown.
    std::vector<std::string> MissingComponents(const std::string& result,
                                               const Inventory& inventory,
                                               const ItemRegistry& registry) const;
    // One line per component, "Rock x 2", in component order, then one per tool,
    // "A cutting tool (kept)".
    std::vector<std::string> RecipeComponents(const std::string& result,
                                              const ItemRegistry& registry) const;
    // Takes the components from the first entry of each id and returns the result id,
    // or "none" (nothing taken) when any component or tool is missing or the recipe is
    // unknown. Tools stay.
    std::string TryCraft(const std::string& result, Inventory& inventory) const;
    // "Craft Item": TryCraft, then one result item joins the inventory, which is
    // compacted. Plays "craft" or "fail". True when crafted.
    bool CraftItem(const std::string& result, Inventory& inventory, ItemRegistry& registry,
                   const SoundOut& sounds, int& selectedItemIndex) const;

    void SaveRecipe(const std::string& result) { savedRecipes.insert(result); }
    void UnsaveRecipe(const std::string& result) { savedRecipes.erase(result); }
    bool IsRecipeSaved(const std::string& result) const { return savedRecipes.count(result) > 0; }

  private:
    std::vector<std::string> AllResults() const;
};
