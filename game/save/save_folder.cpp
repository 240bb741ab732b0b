// Save folders on the file system.

#include "save/save_folder.h"

#include <filesystem>
#include <iostream>

#include "tembrix/core/log.h"

namespace fs = std::filesystem;

namespace Saves {

std::string SaveFolderPath(const std::string& saveName) {
    return kRoot + saveName + "/";
}

bool IsValidSaveName(const std::string& saveName) {
    if (saveName.empty() || saveName == "." || saveName == "..") return false;
    for (const char c : saveName) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool HoldsSavedGame(const std::string& saveName) {
    if (!IsValidSaveName(saveName)) return false;
    std::error_code ec;
    return fs::is_regular_file(SaveFolderPath(saveName) + "save.eid", ec);
}

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    if (!fs::create_directory(path, ec)) {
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
    return removed == static_cast<std::uintmax_t>(-1) ? 0 : removed;
}

void EnsureSavesFolder() {
    if (PathExists("dat/saves")) return;
    LOG("Save folder does not exist. Creating new...", kLogGrey);
    std::error_code ec;
    fs::create_directories(kRoot, ec);
}

bool CreateSaveFolder(const std::string& saveName) {
    if (!IsValidSaveName(saveName)) return false;
    const std::string folder = kRoot + saveName;
    if (!CreateDirectory(folder)) return false;
    bool made = true;
    for (const char* sub : {"/map", "/entities", "/entities/unique", "/entities/leaders"})
        made = CreateDirectory(folder + sub) && made;
    return made;
}

} // namespace Saves
