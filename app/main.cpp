#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "command_line.h"
#include "game_folders.h"
#include "quarrow.h"
#include "random.h"
#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"

int main(int argc, char** argv) {
    // Where the content is read and what the player makes is kept: the working folder
    // when run from a source tree, the player's own folders when installed. Choosing
    // writes nothing, so "--help" can name the folders without making them.
    GameFolders folders;
    std::string problem;
    const bool chosen = ChooseGameFolders(ReadFolderFacts(), folders, problem);

    // The command line is answered before anything else starts: "--help" and
    // "--version" open no window, and an option not understood ends with status 2.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = RunCommandLine(ReadCommandLine(arguments), "vellowmere", folders);
    if (status >= 0) return status;

    if (!chosen || !PrepareGameFolders(folders, problem)) {
        std::fprintf(stderr, "vellowmere: %s\n", problem.c_str());
        return 1;
    }
    PublishGameFolders(folders);
    UseGameFolders(folders);
    SetLogFilePath(folders.logFile);
    if (folders.playerFolders) LOG("Saves are kept in " + SavesFolderShown(), kLogGrey);

    // Looks and sounds differ from run to run; the game's own draws follow the world
    // seed and never this.
    CosmeticGenerator().Seed(std::random_device{}());
    Engine& engine = Engine::Instance();
    auto* app = new Quarrow();
    engine.SetApps({app});
    // Non-zero when no window could be opened (no display, no OpenGL).
    return engine.Run();
}
