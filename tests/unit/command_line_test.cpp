// The program's command line: what each set of arguments asks for.

#include <gtest/gtest.h>

#include "command_line.h"

// An argument that is not known is refused even beside a valid one, as in "--help save". Among
// valid ones help wins over version in either order, and matching is case-sensitive.
TEST(CommandLineTest, EachArgumentSetAsksForOneAction) {
    using A = CommandLine::Action;
    const struct {
        std::vector<std::string> arguments;
        A action;
        // Empty unless an argument is refused, and empty also when the refused argument is itself
        // "", so the action has to be checked as well.
        const char* refused;
    } cases[] = {
        {{}, A::Play, ""},
        {{"--help"}, A::Help, ""},
        {{"-h"}, A::Help, ""},
        {{"--version"}, A::Version, ""},
        {{"--version", "--help"}, A::Help, ""},
        {{"--help", "--version"}, A::Help, ""},
        {{"--bogus"}, A::Refuse, "--bogus"},
        {{"--help", "save"}, A::Refuse, "save"},
        {{"-v"}, A::Refuse, "-v"},
        {{""}, A::Refuse, ""},
        {{"--HELP"}, A::Refuse, "--HELP"},
    };
    for (const auto& c : cases) {
        // The brackets keep an empty argument visible in a failure trace: {} gives no text, {""}
        // gives "[]".
        std::string words;
        for (const auto& a : c.arguments) words += "[" + a + "]";
        SCOPED_TRACE(words);
        const CommandLine line = ReadCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.refused, c.refused);
    }
}

TEST(CommandLineTest, OnlyPlayStartsTheGameAndARefusalEndsWithStatusTwo) {
    // -1 cannot be mistaken for an exit status such as the 2 of a refusal.
    EXPECT_EQ(RunCommandLine({CommandLine::Action::Play, ""}, "vellowmere", GameFolders{}), -1);
    EXPECT_EQ(RunCommandLine({CommandLine::Action::Refuse, "--x"}, "vellowmere", GameFolders{}), 2);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(VersionText().rfind("vellowmere ", 0), 0u);
}

TEST(CommandLineTest, TheUsageNamesTheFoldersInUseAndTheEnvironmentVariables) {
    GameFolders installed;
    // Written without a closing slash, unlike the saves and memorial folders; the usage is
    // expected to show it with "/dat/" added.
    installed.content = "/usr/share/vellowmere";
    installed.saves = "/home/ann/.local/share/vellowmere/saves/";
    installed.memorial = "/home/ann/.local/share/vellowmere/memorial/";
    installed.layoutFile = "/home/ann/.config/vellowmere/imgui.ini";
    installed.logFile = "/home/ann/.local/state/vellowmere/output_log.txt";
    installed.playerFolders = true;
    const struct {
        const char* name;
        GameFolders folders;
        // These pointers may refer to the strings inside `installed`, which must stay alive and
        // unchanged while the cases are in use.
        std::vector<const char*> named;
    } cases[] = {
        {"source tree", GameFolders{},
         {"started in", "dat/saves/", "dat/memorial/", "imgui.ini", "output_log.txt"}},
        {"installed", installed,
         {"/usr/share/vellowmere/dat/", installed.saves.c_str(), installed.memorial.c_str(),
          installed.layoutFile.c_str(), installed.logFile.c_str()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string usage = UsageText("vellowmere", c.folders);
        // Copied because the case is const and the names expected in both cases are appended.
        std::vector<const char*> named = c.named;
        for (const char* always : {"--help", "--version", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                   "XDG_STATE_HOME", "HOME", "VELLOWMERE_AUTOSAVE_SECONDS",
                                   "VELLOWMERE_LOADING_HOLD_MS"})
            named.push_back(always);
        for (const char* text : named) EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}
