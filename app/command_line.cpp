/*
 * Turns the program's arguments into one action and carries that action out as printed text and an
 * exit status. ReadCommandLine comes first and prints nothing; its result goes to RunCommandLine,
 * which returns -1 when the caller should go on to start the game. The usage text is built from
 * the folders passed in, so it shows the paths of this run.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>

// Set by the build: the project's version and the commit it was configured from.
#ifndef VELLOWMERE_VERSION
#define VELLOWMERE_VERSION "unknown"
#endif
#ifndef VELLOWMERE_COMMIT
#define VELLOWMERE_COMMIT "unknown"
#endif

// An empty list leaves the action at Play. Help outranks Version in either order: "--help
// --version" and "--version --help" both end as Help.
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
            // Returning here means only the first unknown word is reported, and a later "--help"
            // cannot replace the refusal.
            return line;
        }
    }
    return line;
}

namespace {
// "  <what>" padded to a column, then the folder or file.
std::string FolderLine(const std::string& what, const std::string& where) {
    std::string line = "  " + what;
    // Pads to 24 characters but adds at least one space, so a long label never runs into its path:
    // "  saved games" has 13 characters and gets 11 spaces, while a label line of 30 would grow to
    // 31.
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    return line + where + "\n";
}
} // namespace

std::string UsageText(const std::string& program, const GameFolders& folders) {
    std::string text = "Usage: " + program +
                       " [--help | --version]\n"
                       "\n"
                       "Starts Vellowmere, a survival game drawn in code-page-437 glyphs.\n"
                       "\n"
                       "Options:\n"
                       "  -h, --help   print this text and exit\n"
                       "  --version    print the version and the commit it was built from, and exit\n"
                       "\n";
    // Only the exact text "." counts as the starting folder; the prefix is then empty and the line
    // reads "dat/ and res/". A content folder "/opt/game" gives "/opt/game/dat/ and
    // /opt/game/res/".
    const bool here = folders.content == ".";
    text += here ? "Folders in use (in the folder the game is started in):\n"
                 : "Folders in use:\n";
    const std::string content = here ? "" : folders.content + "/";
    text += FolderLine("content (read only)", content + "dat/ and " + content + "res/");
    text += FolderLine("saved games", folders.saves);
    text += FolderLine("memorials", folders.memorial);
    text += FolderLine("window layout", folders.layoutFile);
    text += FolderLine("log (at exit)", folders.logFile);
    text += "\n"
            "Environment variables:\n"
            "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, HOME\n"
            "                where an installed game keeps saves and memorials, the window\n"
            "                layout and the log (default ~/.local/share/vellowmere,\n"
            "                ~/.config/vellowmere and ~/.local/state/vellowmere)\n"
            "  VELLOWMERE_AUTOSAVE_SECONDS   for the end-to-end tests: autosave every so many\n"
            "                seconds (0.1 to 600); unset, it changes nothing\n"
            "  VELLOWMERE_LOADING_HOLD_MS    for the end-to-end tests: keep the \"Loading...\"\n"
            "                note up that long (1 to 5000); unset, it changes nothing\n";
    return text;
}

std::string VersionText() {
    // The std::string comes first because two string literals cannot be joined with +.
    return std::string("vellowmere ") + VELLOWMERE_VERSION + " (commit " + VELLOWMERE_COMMIT + ")";
}

int RunCommandLine(const CommandLine& line, const std::string& program,
                   const GameFolders& folders) {
    switch (line.action) {
    case CommandLine::Action::Play:
        return -1;
    case CommandLine::Action::Help:
        std::fputs(UsageText(program, folders).c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s\n", VersionText().c_str());
        return 0;
    case CommandLine::Action::Refuse:
        // The refused word is passed as an argument, not as part of the format, so a percent sign
        // in it prints as typed.
        std::fprintf(stderr, "%s: unknown option '%s'\n\n%s", program.c_str(),
                     line.refused.c_str(), UsageText(program, folders).c_str());
        return 2;
    }
    // Reached only if the action holds a value outside the enum's four; it then counts as a
    // refusal.
    return 2;
}
