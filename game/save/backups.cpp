#include "save/backups.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tembrix/core/files.h"
#include "tembrix/core/log.h"

namespace fs = std::filesystem;

namespace {

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return !in.bad();
}

// A section header "STATS" followed by its opening brace, as the save writer puts it.
bool HoldsStats(const std::string& text) {
    size_t at = 0;
    while ((at = text.find("STATS", at)) != std::string::npos) {
        const size_t brace = text.find_first_not_of(" \t\r\n", at + 5);
        // Only a header at the start of a line counts: "STATS" then "{" on the next line passes,
        // "MYSTATS {" does not.
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        if (lineStart && brace != std::string::npos && text[brace] == '{') return true;
        at += 5;
    }
    return false;
}

} // namespace

namespace Backups {

std::string SaveFilePath(const std::string& folder) {
    return folder + "save.eid";
}

std::string BackupPath(const std::string& folder, int number) {
    return folder + "save.eid." + std::to_string(number);
}

bool LooksLikeSave(const std::string& path) {
    std::string bytes;
    return ReadWhole(path, bytes) && HoldsStats(bytes);
}

void Rotate(const std::string& folder) {
    const std::string live = SaveFilePath(folder);
    std::string bytes;
    if (!ReadWhole(live, bytes) || !HoldsStats(bytes)) return;
    std::error_code ec;
    fs::remove(BackupPath(folder, kKept), ec);
    for (int n = kKept - 1; n >= 1; --n) {
        if (fs::exists(BackupPath(folder, n), ec))
            fs::rename(BackupPath(folder, n), BackupPath(folder, n + 1), ec);
    }
    // Synced: a backup stands in for the live file when that cannot be read, so it must
    // be whole on the disk before the save that may spoil the live file begins.
    if (!WriteFileAtomically(BackupPath(folder, 1), bytes, true))
        LOG("Could not keep a backup of " + live, kLogRed);
}

std::vector<Backup> List(const std::string& folder) {
    std::vector<Backup> found;
    for (int n = 1; n <= kKept; ++n) {
        const std::string path = BackupPath(folder, n);
        if (!LooksLikeSave(path)) continue;
        std::error_code ec;
        fs::file_time_type written = fs::last_write_time(path, ec);
        if (ec) written = {};
        found.push_back({n, path, written});
    }
    return found;
}

bool Restore(const std::string& folder, int number) {
    if (number < 1 || number > kKept) return false;
    std::string bytes;
    if (!ReadWhole(BackupPath(folder, number), bytes) || !HoldsStats(bytes)) return false;
    const std::string live = SaveFilePath(folder);
    std::error_code ec;
    if (fs::exists(live, ec))
        fs::copy_file(live, live + ".damaged", fs::copy_options::overwrite_existing, ec);
    if (!WriteFileAtomically(live, bytes, true)) return false;
    SyncFolder(folder); // the restored file's name, too
    LOG("Restored " + live + " from backup " + std::to_string(number), kLogGreen);
    return true;
}

} // namespace Backups
