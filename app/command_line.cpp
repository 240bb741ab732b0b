#include "command_line.h"

#include <cstdio>

// Set by the build: the project's version and the commit it was configured from.
#ifndef VELLOWMERE_VERSION
#define VELLOWMERE_VERSION "unknown"
#endif
#ifndef VELLOWMERE_COMMIT
#define VELLOWMERE_COMMIT "unknown"
#endif

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
        } else if (argument == "--version") {
            if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
        } else {
            // Any other word is refused, whatever came before it: the game never starts
            // on a command line it did not understand.
            line.action = CommandLine::Action::Refuse;
            line.refused = argument;
            return line;
        }
    }
    return line;
}

std::string UsageText(const std::string& program) {
    return "Usage: " + program +
           " [--help | --version]\n"
           "\n"
           "Starts Vellowmere, a survival game drawn in code-page-437 glyphs.\n"
           "\n"
           "Options:\n"
           "  -h, --help   print this text and exit\n"
           "  --version    print the version and the commit it was built from, and exit\n"
           "\n"
           "Folders (relative to the folder the game is started in):\n"
           "  dat/eid/, dat/fonts/, dat/sounds/, res/   the game's content (read only)\n"
           "  dat/saves/                                saved games\n"
           "  dat/memorial/                             a memorial of every death\n"
           "  output_log.txt                            the engine log, written at exit\n"
           "\n"
           "Environment variables (for the end-to-end tests; unset, they change nothing):\n"
           "  VELLOWMERE_AUTOSAVE_SECONDS   autosave every so many seconds (0.1 to 600)\n"
           "  VELLOWMERE_LOADING_HOLD_MS    keep the \"Loading...\" note up that long (1 to 5000)\n";
}

std::string VersionText() {
    return std::string("vellowmere ") + VELLOWMERE_VERSION + " (commit " + VELLOWMERE_COMMIT + ")";
}

int RunCommandLine(const CommandLine& line, const std::string& program) {
    switch (line.action) {
    case CommandLine::Action::Play:
        return -1;
    case CommandLine::Action::Help:
        std::fputs(UsageText(program).c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s\n", VersionText().c_str());
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s: unknown option '%s'\n\n%s", program.c_str(),
                     line.refused.c_str(), UsageText(program).c_str());
        return 2;
    }
    return 2;
}
