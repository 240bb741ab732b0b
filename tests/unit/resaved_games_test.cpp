// Prepared games loaded and saved again through the game's own code: every file of
// the saved folder must be byte for byte the one kept in tests/unit/resaved_games/
// (<game>/after), so a change to how saves and their records are read or written
// that alters a single byte is caught. <game>/before is the game as the prepared-save
// tool wrote it, kept as files so that the comparison does not depend on how that
// tool draws its world.
//
// To take a deliberate change of the file format into the kept files, run the test
// with VELLOWMERE_UPDATE_RESAVED_GAMES=1: it then writes <game>/after instead of
// comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "entities/faction.h"
#include "game.h"
#include "save/save_game.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The kept games (tests/unit/resaved_games/<name>) and what each was made with.
struct ResavedGame {
    const char* name;
    const char* madeWith; // the prepared-save tool's options
};
constexpr ResavedGame kResavedGames[] = {
    {"plain", ""},
    {"played", "--play --carry STICK,3"},
    {"people", "--fair-fight --carry CANNED_BEANS,2"},
    {"person", "--person --keep-terrain"},
};

std::string FixtureFolder() {
    return std::string(VELLOWMERE_TEST_SOURCE) + "/unit/resaved_games/";
}

// Every regular file under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// Loads the named save as the game does when it is chosen in the menu, then saves it.
bool LoadAndSave(const std::string& name) {
    Game game;
    game.itemRegistry.Load();
    game.tileRegistry.Load();
    const LoadedGame loaded = LoadGame(name, game.player, game.inventory, game.crafting,
                                       game.settings, game.world, game.itemRegistry);
    if (!loaded.found || !loaded.refusal.empty()) return false;
    World& world = game.world;
    world.saveName = name;
    world.StartClock();
    world.holdLeftChunks = true;
    game.crafting.LoadRecipes();
    world.Start(loaded.landSeed, loaded.temperatureSeed, loaded.moistureSeed);
    AddBaseRelations(game.factions);
    ResumeSavedWorld(loaded, world);
    world.SetWeather(loaded.weather);
    return SaveGame(game.player, game.inventory, game.crafting, game.settings, world).made;
}

TEST(ResavedGames, SavingALoadedGameWritesTheKeptBytes) {
    const bool update = std::getenv("VELLOWMERE_UPDATE_RESAVED_GAMES") != nullptr;
    for (const ResavedGame& kept : kResavedGames) {
        SCOPED_TRACE(std::string(kept.name) + " (made with: " + kept.madeWith + ")");
        const std::string before = FixtureFolder() + kept.name + "/before";
        const std::string after = FixtureFolder() + kept.name + "/after";
        ASSERT_TRUE(fs::is_directory(before));

        TempDir dir;
        fs::create_directories(dir.path + "/dat/saves");
        fs::create_directory_symlink(RuntimeDir() + "/dat/eid", dir.path + "/dat/eid");
        const std::string saved = dir.path + "/dat/saves/" + kept.name;
        fs::copy(before, saved, fs::copy_options::recursive);
        // The empty folders a save is made with, which the kept files cannot hold.
        for (const char* empty : {"/entities/leaders", "/entities/unique"})
            fs::create_directories(saved + empty);
        {
            const ScopedCwd cwd(dir.path);
            ASSERT_TRUE(LoadAndSave(kept.name));
        }
        const std::set<std::string> written = FilesUnder(saved);

        if (update) {
            fs::remove_all(after);
            for (const std::string& file : written) {
                fs::create_directories(fs::path(after + "/" + file).parent_path());
                fs::copy_file(saved + "/" + file, after + "/" + file);
            }
            continue;
        }
        ASSERT_TRUE(fs::is_directory(after));
        EXPECT_EQ(written, FilesUnder(after));
        for (const std::string& file : written) {
            if (!fs::exists(after + "/" + file)) continue;
            EXPECT_TRUE(ReadFile(saved + "/" + file) == ReadFile(after + "/" + file))
                << file << " differs from the kept bytes";
        }
    }
}

} // namespace
