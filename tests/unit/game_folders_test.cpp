// Where the game reads its content and keeps what the player makes, for each way it
// can be started: from a source tree, installed, or in a folder it cannot write.

#include <cstdlib>

#include <gtest/gtest.h>

#include <filesystem>

#include "game_folders.h"

namespace {

// A game installed under /opt/game and started from an unrelated folder, with HOME set and no XDG
// variable. The two folders differ on purpose: the content is expected in the share folder beside
// bin, so it has to be found from the program's folder and not from the working folder.
FolderFacts Installed() {
    FolderFacts facts;
    facts.programFolder = "/opt/game/bin";
    facts.workingFolder = "/home/ann/Documents";
    facts.installedContent = true;
    facts.home = "/home/ann";
    return facts;
}

// HOME stays as Installed() sets it, so a relative XDG value has a default to fall back on: with
// "data" the saves are expected under HOME's .local/share.
FolderFacts InstalledWithXdg(const char* data, const char* config, const char* state) {
    FolderFacts facts = Installed();
    facts.xdgDataHome = data;
    facts.xdgConfigHome = config;
    facts.xdgStateHome = state;
    return facts;
}

} // namespace

TEST(GameFoldersTest, EachWayOfStartingChoosesItsFolders) {
    // Paths are compared as plain strings, so their form counts: saves and memorial end in a
    // slash, content does not, and the XDG value "/x/config/" must not leave a double slash in the
    // layout path.
    const struct {
        const char* name;
        FolderFacts facts;
        const char* content;
        const char* saves;
        const char* memorial;
        const char* layout;
        const char* log;
    } cases[] = {
        {"source tree", [] { FolderFacts f; f.workingFolder = "/src/runtime"; f.home = "/home/ann"; return f; }(),
         ".", "dat/saves/", "dat/memorial/", "imgui.ini", "output_log.txt"},
        {"installed, HOME only", Installed(), "/opt/game/share/vellowmere",
         "/home/ann/.local/share/vellowmere/saves/", "/home/ann/.local/share/vellowmere/memorial/",
         "/home/ann/.config/vellowmere/imgui.ini", "/home/ann/.local/state/vellowmere/output_log.txt"},
        {"installed, XDG folders set", InstalledWithXdg("/x/data", "/x/config/", "/x/state"),
         "/opt/game/share/vellowmere", "/x/data/vellowmere/saves/", "/x/data/vellowmere/memorial/",
         "/x/config/vellowmere/imgui.ini", "/x/state/vellowmere/output_log.txt"},
        {"relative XDG values are ignored", InstalledWithXdg("data", "./config", "state"),
         "/opt/game/share/vellowmere", "/home/ann/.local/share/vellowmere/saves/",
         "/home/ann/.local/share/vellowmere/memorial/", "/home/ann/.config/vellowmere/imgui.ini",
         "/home/ann/.local/state/vellowmere/output_log.txt"},
        {"unwritable source tree", [] {
             // The content can be read but not written, so it is named by its absolute path
             // instead of ".", and what the player makes goes to the same defaults under HOME as
             // for an installed game.
             FolderFacts f;
             f.workingFolder = "/media/cd/runtime";
             f.workingContentWritable = false;
             f.home = "/home/ann";
             return f;
         }(),
         "/media/cd/runtime", "/home/ann/.local/share/vellowmere/saves/",
         "/home/ann/.local/share/vellowmere/memorial/", "/home/ann/.config/vellowmere/imgui.ini",
         "/home/ann/.local/state/vellowmere/output_log.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolders folders;
        std::string error;
        ASSERT_TRUE(ChooseGameFolders(c.facts, folders, error)) << error;
        EXPECT_EQ(folders.content, c.content);
        EXPECT_EQ(folders.saves, c.saves);
        EXPECT_EQ(folders.memorial, c.memorial);
        EXPECT_EQ(folders.layoutFile, c.layout);
        // The player's settings sit beside the saves, or beside the layout when installed.
        EXPECT_EQ(folders.settingsFile,
                  folders.playerFolders
                      ? std::filesystem::path(c.layout).parent_path().string() + "/settings.eid"
                      : "dat/settings.eid");
        EXPECT_EQ(folders.logFile, c.log);
        // A content folder of "." is the mark of a game that keeps its files in its own tree. The
        // unwritable tree expects an absolute content path, so it counts as using player folders.
        EXPECT_EQ(folders.playerFolders, std::string(c.content) != ".");
    }
}

TEST(GameFoldersTest, AnInstalledGameWithNoHomeToWriteToRefusesToStart) {
    // Neither an empty nor a relative HOME gives an absolute base for the config and state
    // folders, so both must fail alike.
    for (const char* home : {"", "relative/home"}) {
        SCOPED_TRACE(home);
        FolderFacts facts = Installed();
        facts.home = home;
        facts.xdgDataHome = "/x/data"; // the other two folders are still unknown
        GameFolders folders;
        std::string error;
        EXPECT_FALSE(ChooseGameFolders(facts, folders, error));
        EXPECT_NE(error.find("HOME"), std::string::npos) << error;
    }
}

// Installed, the game works in its content folder: the libraries it starts must find
// only absolute folders in the environment, or they write relative to the content.
TEST(GameFoldersTest, TheLibrariesSeeTheAbsoluteFoldersChosen) {
    using Environment = std::vector<std::pair<std::string, std::string>>;
    // An empty value in the expected list means the variable is to be unset. A source tree expects
    // an empty list even with a relative HOME: nothing in the environment is touched.
    const struct {
        const char* name;
        FolderFacts facts;
        Environment environment;
    } cases[] = {
        {"source tree", [] { FolderFacts f; f.workingFolder = "/src/runtime"; f.home = "rel"; return f; }(),
         {}},
        {"relative XDG values", [] {
             // Data, config and state have defaults under HOME and are replaced by them; the cache
             // and runtime folders get no default here, so their relative values are blanked.
             FolderFacts f = InstalledWithXdg("data", "./config", "state");
             f.xdgCacheHome = "cache";
             f.xdgRuntimeDir = "run";
             return f;
         }(),
         {{"XDG_DATA_HOME", "/home/ann/.local/share"}, {"XDG_CONFIG_HOME", "/home/ann/.config"},
          {"XDG_STATE_HOME", "/home/ann/.local/state"}, {"XDG_CACHE_HOME", ""},
          {"XDG_RUNTIME_DIR", ""}}},
        {"absolute XDG values, relative HOME", [] {
             // Three absolute XDG folders are enough to start without a usable HOME, which is then
             // blanked. The runtime folder is already absolute and gets no entry.
             FolderFacts f = InstalledWithXdg("/x/data", "/x/config", "/x/state");
             f.home = "home";
             f.xdgRuntimeDir = "/run/user/1000";
             return f;
         }(),
         {{"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/config"},
          {"XDG_STATE_HOME", "/x/state"}, {"HOME", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolders folders;
        std::string error;
        ASSERT_TRUE(ChooseGameFolders(c.facts, folders, error)) << error;
        // The environment is a vector of pairs, so the order of the entries is compared as well as
        // their contents.
        EXPECT_EQ(folders.environment, c.environment);
    }
    // Published: set, or unset for an empty value.
    setenv("VELLOWMERE_TEST_UNSET", "relative", 1);
    GameFolders folders;
    // Publishing changes the real environment of the test process, so the names used here belong
    // to this test alone.
    folders.environment = {{"VELLOWMERE_TEST_SET", "/abs"}, {"VELLOWMERE_TEST_UNSET", ""}};
    PublishGameFolders(folders);
    EXPECT_STREQ(std::getenv("VELLOWMERE_TEST_SET"), "/abs");
    EXPECT_EQ(std::getenv("VELLOWMERE_TEST_UNSET"), nullptr);
    // The other variable was already unset by the call under test; this one would stay set for the
    // tests that run later in the same process.
    unsetenv("VELLOWMERE_TEST_SET");
}
