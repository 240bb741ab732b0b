// Save folders on the file system.

#include "save/save_folder.h"

#include <filesystem>
#include <iostream>
#include <vector>

#include "game_folders.h"
#include "save/save_commit.h"
#include "tembrix/core/log.h"
#include "tembrix/core/files.h"

namespace fs = std::filesystem;

namespace Saves {

// Maps a save name to its folder under the saves root and creates, probes and cleans such folders.
// Functions that take a save name check it with IsValidSaveName before touching the disk, except
// SaveFolderPath, which only joins strings. The checks and removals pass an error code to the file
// system calls, so a disk error comes back as false or a count instead of an exception.
const std::string& Root() {
    return CurrentGameFolders().saves;
}

std::string SaveFolderPath(const std::string& saveName) {
    return Root() + saveName + "/";
}

bool IsValidSaveName(const std::string& saveName) {
    if (saveName.empty() || saveName == "." || saveName == "..") return false;
    for (const char c : saveName) {
        // Where char is signed, bytes of 0x80 and up are negative and would fail the control
        // character test: 0xC3 would be -61, but as unsigned it is 195 and passes.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool HoldsSavedGame(const std::string& saveName) {
    if (!IsValidSaveName(saveName)) return false;
    std::error_code ec;
    return fs::is_regular_file(SaveFolderPath(saveName) + "save.eid", ec) ||
           SaveCommit::HoldsCommittedSave(SaveFolderPath(saveName));
}

bool CreateDirectory(const std::string& path) {
    if (!MakeFolderDurably(path)) {
        std::cerr << "Error: directory either exists or cannot create." << std::endl;
        return false;
    }
    return true;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::uintmax_t RemoveAll(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t removed = fs::remove_all(path, ec);
    // On an error remove_all returns the largest uintmax_t. That becomes 0, so 0 can mean a
    // missing path or a removal that failed partway.
    return removed == static_cast<std::uintmax_t>(-1) ? 0 : removed;
}

void EnsureSavesFolder() {
    if (PathExists(Root())) return;
    LOG("Save folder does not exist. Creating new...", kLogGrey);
    MakeFoldersDurably(Root());
}

bool CreateSaveFolder(const std::string& saveName) {
    if (!IsValidSaveName(saveName)) return false;
    const std::string folder = Root() + saveName;
    if (!CreateDirectory(folder)) return false;
    bool made = true;
    // Parents come before their children. The call stands left of && so that the remaining folders
    // are still tried after one fails.
    for (const char* sub : {"/map", "/entities", "/entities/unique", "/entities/leaders"})
        made = CreateDirectory(folder + sub) && made;
    return made;
}

bool IsTemporaryFileName(const std::string& fileName) {
    // For "save.eid.tmp12" the mark is at 8 and the digits are "12", so it matches; ".tmp12" has
    // no name before the mark and "save.eid.tmp" no number.
    const size_t mark = fileName.rfind(".tmp");
    if (mark == std::string::npos || mark == 0) return false;
    const std::string digits = fileName.substr(mark + 4);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

int RemoveStaleTemporaryFiles(const std::string& saveName) {
    if (!IsValidSaveName(saveName)) return 0;
    std::error_code ec;
    // Paths are gathered first and removed after the walk, so the folders don't change under the
    // iterator.
    std::vector<fs::path> stale;
    fs::recursive_directory_iterator it(Root() + saveName, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        // is_regular_file follows links, so links have to be ruled out first.
        if (it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
        if (IsTemporaryFileName(it->path().filename().string())) stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& path : stale) removed += fs::remove(path, ec) ? 1 : 0;
    if (removed > 0)
        LOG("Removed " + std::to_string(removed) + " temporary file(s) left by an interrupted " +
                "write in save " + saveName + ".",
            kLogGrey);
    return removed;
}

} // namespace Saves
