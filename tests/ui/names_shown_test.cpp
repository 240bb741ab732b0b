// The windows a player reads during play name things as the player knows them: every
// line of text drawn on the screen is read back from the frame and searched for the
// content's internal ids (item ids such as "PLANT_FIBER", tile names such as
// "TILE_GRASS"), in each of the situations below.
#include <imgui.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "entities/entity.h"
#include "playing_game.h"
#include "ui_driver.h"

namespace {

struct NamesShown : ::testing::Test {
    ItemContainer chest; // a container some situations put on a tile
    PlayingGame play;
    UiDriver driver;
    Quarrow& app = *play.app;
    Game& game = play.game();
    std::function<void()> draw = [this] { app.play.DrawGameScreen(); };

    void SetUp() override {
        game.dialogue.Load();
        game.factions.Add("Human_W");
    }

    // Puts a living person (or a corpse) beside the player, to the right.
    Entity& PersonBeside(bool alive) {
        auto* person = new Entity(35, "Human", EntityKind::Person, Behaviour::Calm, false, 10, 10,
                                  15, 16, game.factions.Find("Human_W"), [] { return 1; });
        person->isPerson = true;
        if (!alive) person->health = 0.0f;
        game.world.CurrentChunk()->AddEntity(person);
        game.world.CurrentChunk()->SeatEntities();
        return *person;
    }
    void SelectBeside() {
        app.play.interactMode = true;
        app.play.DirectionKey(Direction::Right);
    }
    void Carry(const std::string& id, int count) {
        game.inventory.AddItemById(id, count, game.itemRegistry);
    }

    // Every id of the content a player could otherwise meet written out.
    std::set<std::string> InternalIds() const {
        std::set<std::string> ids;
        for (const auto& entry : game.itemRegistry.items) ids.insert(entry.first);
        for (const auto& entry : game.tileRegistry.names) ids.insert(entry.second);
        return ids;
    }
};

// The words of a line spelled as ids are: capitals, digits and underscores.
std::vector<std::string> IdLikeWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line + " ") {
        if (std::isupper(static_cast<unsigned char>(c)) ||
            std::isdigit(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else {
            if (!word.empty()) words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A situation of play: how it comes about, and a line it must show, built from an
// item's display name ("Item on tile: " + the name of STICK).
struct Situation {
    const char* name;
    std::function<void(NamesShown&)> setUp;
    const char* before;
    const char* itemId;
    const char* after;
    const char* window;
};

void CarryFibreAndCraft(NamesShown& t) {
    t.Carry("PLANT_FIBER", 4);
    t.app.play.OpenCrafting();
}
void StickBeside(NamesShown& t) {
    Tile& ground = t.play.TileAt(15, 16);
    ground.hasItem = true;
    ground.itemName = "STICK";
}

const Situation kSituations[] = {
    {"InventoryPick",
     [](NamesShown& t) {
         t.Carry("PLANT_FIBER", 4);
         t.app.play.SelectInventoryEntry(0);
     },
     "", "PLANT_FIBER", "", "Current Item"},
    {"ItemOnSelectedTile",
     [](NamesShown& t) {
         StickBeside(t);
         t.SelectBeside();
     },
     "Item on tile: ", "STICK", "", "Selected Block"},
    {"LookAtItem",
     [](NamesShown& t) {
         StickBeside(t);
         t.app.play.lookWindow.Begin(15, 16);
     },
     "Item: ", "STICK", "", "Look"},
    {"CraftingAsItOpens", CarryFibreAndCraft, "", "CORDAGE", "", "Crafting"},
    {"CraftingSavedRecipePicked",
     [](NamesShown& t) {
         CarryFibreAndCraft(t);
         t.game.crafting.SaveRecipe("CORDAGE");
         t.app.play.selectedRecipe = "CORDAGE";
     },
     "Unsave ", "CORDAGE", " Recipe", "Crafting"},
    {"CraftingSearched",
     [](NamesShown& t) {
         t.app.play.OpenCrafting();
         std::snprintf(t.app.play.recipeSearch, sizeof t.app.play.recipeSearch, "%s", "fib");
         t.app.play.selectedRecipe = "CORDAGE";
     },
     "Save ", "CORDAGE", " Recipe", "Crafting"},
    {"WeaponEquipped",
     [](NamesShown& t) {
         t.Carry("STONE_AXE", 1);
         t.game.inventory.Equip(t.game.inventory.FindItem("STONE_AXE").second);
     },
     "Weapon : ", "STONE_AXE", "", "Equipment"},
    {"ContainerOnSelectedTile",
     [](NamesShown& t) {
         t.chest.Put(t.game.itemRegistry.Make("STICK"), 3);
         t.play.TileAt(15, 16).items = &t.chest;
         t.SelectBeside();
     },
     "", "STICK", "", "Selected Block"},
    {"Trading",
     [](NamesShown& t) {
         Entity& person = t.PersonBeside(true);
         person.tradeWants = "PLANT_FIBER";
         person.tradeGives = "TORCH";
         t.SelectBeside();
         t.app.play.peoplePanel.Trade(t.game, person, t.app.uiState);
     },
     "", "TORCH", "", "Selected Block"},
    {"CorpseBelongings",
     [](NamesShown& t) {
         Entity& dead = t.PersonBeside(false);
         dead.items.push_back(t.game.itemRegistry.Make("TORCH"));
         t.SelectBeside();
     },
     "", "TORCH", "", "Selected Block"},
};

struct NamesShownIn : NamesShown, ::testing::WithParamInterface<Situation> {};

TEST_P(NamesShownIn, NoLineOnTheScreenIsAnInternalId) {
    const Situation& situation = GetParam();
    situation.setUp(*this);
    // Lists and windows that appear show their lines from their second frame on.
    driver.Frame(draw);
    driver.Frame(draw);
    const std::string shown =
        situation.before + game.itemRegistry.Get(situation.itemId).name + situation.after;
    EXPECT_TRUE(driver.Shows(shown, situation.window))
        << '"' << shown << "\" in " << situation.window;
    const std::set<std::string> ids = InternalIds();
    for (const std::string& line : driver.DrawnLines()) {
        EXPECT_EQ(line.find("ID ::"), std::string::npos) << line;
        for (const std::string& word : IdLikeWords(line))
            EXPECT_EQ(ids.count(word), 0u) << "\"" << word << "\" in \"" << line << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, NamesShownIn, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
