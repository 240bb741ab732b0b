// The program's command line: what each set of arguments asks for.

#include <gtest/gtest.h>

#include "command_line.h"

TEST(CommandLineTest, EachArgumentSetAsksForOneAction) {
    using A = CommandLine::Action;
    const struct {
        std::vector<std::string> arguments;
        A action;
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
        std::string words;
        for (const auto& a : c.arguments) words += "[" + a + "]";
        SCOPED_TRACE(words);
        const CommandLine line = ReadCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.refused, c.refused);
    }
}

TEST(CommandLineTest, OnlyPlayStartsTheGameAndARefusalEndsWithStatusTwo) {
    EXPECT_EQ(RunCommandLine({CommandLine::Action::Play, ""}, "vellowmere"), -1);
    EXPECT_EQ(RunCommandLine({CommandLine::Action::Refuse, "--x"}, "vellowmere"), 2);
    const std::string usage = UsageText("vellowmere");
    for (const char* named : {"--help", "--version", "dat/saves/", "output_log.txt",
                              "VELLOWMERE_AUTOSAVE_SECONDS", "VELLOWMERE_LOADING_HOLD_MS"})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
    EXPECT_EQ(VersionText().rfind("vellowmere ", 0), 0u);
}
