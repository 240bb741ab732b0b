#pragma once
// The program's command line: "--help" prints how to start the game and which folders
// and environment variables it uses, "--version" the version and the commit it was
// built from; anything else is refused with the usage and status 2, before a window
// is opened. With no arguments the game starts.

#include <string>
#include <vector>

#include "game_folders.h"

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    // The argument that was refused, for the message.
    std::string refused;
};

// What the arguments after the program's name ask for.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The text "--help" prints; `program` is the name the program was started by and
// `folders` the folders this run reads and writes.
std::string UsageText(const std::string& program, const GameFolders& folders);

// "vellowmere <version> (commit <hash>)".
std::string VersionText();

// Carries out a command line that does not start the game: prints to standard output
// (help, version) or standard error (refused) and returns the exit status; -1 when the
// game is to start.
int RunCommandLine(const CommandLine& line, const std::string& program,
                   const GameFolders& folders);
