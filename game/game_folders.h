#pragma once
// Where the game reads its content and where it writes what the player makes.
//
// Run from a source or unpacked tree, the game works in the folder it was started in:
// content under "dat/" and "res/", saves in "dat/saves/", memorials in
// "dat/memorial/", the log in "output_log.txt", the window layout in "imgui.ini" and
// the player's settings in "dat/settings.eid", all relative, as always. Installed (the
// content in "../share/vellowmere" beside the program), the game works in that content
// folder, which it only reads, and writes everything else to the player's own folders,
// as Linux programs do:
//   saves and memorials  $XDG_DATA_HOME/vellowmere/   (~/.local/share/vellowmere/)
//   the window layout    $XDG_CONFIG_HOME/vellowmere/ (~/.config/vellowmere/)
//   the player settings  $XDG_CONFIG_HOME/vellowmere/
//   the log              $XDG_STATE_HOME/vellowmere/  (~/.local/state/vellowmere/)
// The same happens when the working folder's "dat/" cannot be written. One set of
// folders is in use for the whole run; the save, memorial, log and layout code reads
// it from here.

#include <string>
#include <utility>
#include <vector>

struct GameFolders {
    // The folder whose "dat/" and "res/" the game reads; the game works in it.
    std::string content = ".";
    std::string saves = "dat/saves/";       // ends in '/'
    std::string memorial = "dat/memorial/"; // ends in '/'
    std::string logFile = "output_log.txt";
    std::string layoutFile = "imgui.ini"; // where the UI keeps moved windows
    // The player's settings, for every game: beside the saves in a source tree.
    std::string settingsFile = "dat/settings.eid";
    std::string structureExport = "newStructure"; // the structure editor's export
    // True when what the player makes is kept in the player's folders.
    bool playerFolders = false;
    // With the player's folders: the environment the libraries started later are to
    // see (name, value; an empty value unsets it). The base folders chosen, absolute,
    // in place of relative or missing XDG values, so that no library (the audio
    // library's sound-server client keeps files under $XDG_CONFIG_HOME) writes into
    // the content folder, which is the working folder then.
    std::vector<std::pair<std::string, std::string>> environment;
};

// What the choice of folders depends on, read from the system by ReadFolderFacts and
// given by hand in tests.
struct FolderFacts {
    std::string programFolder; // absolute: the folder holding the running program
    std::string workingFolder; // absolute: the folder the game was started in
    bool installedContent = false; // programFolder/../share/vellowmere/dat/eid exists
    bool workingContentWritable = true; // workingFolder/dat can be written
    // Environment variables; empty when unset. Relative XDG values are ignored, as
    // the XDG base-directory rules say.
    std::string home;
    std::string xdgDataHome;
    std::string xdgConfigHome;
    std::string xdgStateHome;
    std::string xdgCacheHome;
    std::string xdgRuntimeDir;
};

// The folders for these facts. False, with why in `error`, when the player's folders
// are needed and neither the XDG variable nor HOME names an absolute folder.
bool ChooseGameFolders(const FolderFacts& facts, GameFolders& folders, std::string& error);

// The facts of this process: its program file, working folder and environment.
FolderFacts ReadFolderFacts();

// Creates the folders the game writes to (the player's folders, never the content)
// and makes the content folder the working folder. False, with why, when one cannot
// be made or entered.
bool PrepareGameFolders(const GameFolders& folders, std::string& error);

// Puts the folders' environment in place (setenv, unsetenv); before any library starts.
void PublishGameFolders(const GameFolders& folders);

// The folders in use; the defaults (the working folder's) until UseGameFolders, which
// is called once the game works in its content folder.
const GameFolders& CurrentGameFolders();
void UseGameFolders(const GameFolders& folders);

// The saves folder as the player would look for it: absolute, without a trailing
// '/'.
std::string SavesFolderShown();
