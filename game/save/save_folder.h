#pragma once
// Save folders: "dat/saves/" + name + "/" with "map/", "entities/",
// "entities/unique/" and "entities/leaders/" inside.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Saves {

// Where all saves live, ending in '/': "dat/saves/" in the working folder, or the
// player's saves folder when the game is installed (see game_folders.h).
const std::string& Root();

// The longest save name a new save may have, in bytes.
constexpr std::size_t kMaxSaveNameLength = 127;

// Root() + name + "/".
std::string SaveFolderPath(const std::string& saveName);
// A save name is one plain folder name: not empty, no path separators, no ':' and no
// control characters, not "." or "..", and nothing that could reach outside
// "dat/saves/".
bool IsValidSaveName(const std::string& saveName);
// True when the named save folder holds a saved game ("save.eid").
bool HoldsSavedGame(const std::string& saveName);
// Creates one folder. False, with "Error: directory either exists or cannot create."
// on standard error, when it exists or cannot be made.
bool CreateDirectory(const std::string& path);
bool PathExists(const std::string& path);
// Removes the path and everything in it; the number of entries removed.
std::uintmax_t RemoveAll(const std::string& path);
// Creates the saves folder when it is missing (logged), at start-up.
void EnsureSavesFolder();
// Creates the save folder with its four sub-folders. False when the name is not a
// valid save name or the folder already exists or cannot be made.
bool CreateSaveFolder(const std::string& saveName);

// True for the name of a temporary file the atomic file writer makes: the file's own
// name followed by ".tmp" and a number.
bool IsTemporaryFileName(const std::string& fileName);
// Removes the temporary files an interrupted write left in the save folder and its
// sub-folders (never following links); the number removed, logged when not 0.
int RemoveStaleTemporaryFiles(const std::string& saveName);

} // namespace Saves
