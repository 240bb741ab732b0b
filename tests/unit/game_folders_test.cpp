// Where the game reads its content and keeps what the player makes, for each way it
// can be started: from a source tree, installed, or in a folder it cannot write.

#include <gtest/gtest.h>

#include <filesystem>

#include "game_folders.h"

namespace {

FolderFacts Installed() {
    FolderFacts facts;
    facts.programFolder = "/opt/game/bin";
    facts.workingFolder = "/home/ann/Documents";
    facts.installedContent = true;
    facts.home = "/home/ann";
    return facts;
}

FolderFacts InstalledWithXdg(const char* data, const char* config, const char* state) {
    FolderFacts facts = Installed();
    facts.xdgDataHome = data;
    facts.xdgConfigHome = config;
    facts.xdgStateHome = state;
    return facts;
}

} // namespace

TEST(GameFoldersTest, EachWayOfStartingChoosesItsFolders) {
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
        EXPECT_EQ(folders.playerFolders, std::string(c.content) != ".");
    }
}

TEST(GameFoldersTest, AnInstalledGameWithNoHomeToWriteToRefusesToStart) {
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
