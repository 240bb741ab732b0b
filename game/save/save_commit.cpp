#include "save/save_commit.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "tembrix/core/files.h"
#include "tembrix/core/log.h"

namespace fs = std::filesystem;

namespace SaveCommit {
namespace {

// Flushes a folder's entries (and, through syncfs, the files written into it) to the
// disk, so a power cut after the commit's rename cannot leave it pointing at nothing.
void SyncFolder(const std::string& path, bool wholeFileSystem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    if (wholeFileSystem)
        ::syncfs(fd);
    else
        ::fsync(fd);
    ::close(fd);
}

// Moves every file of the committed folder to the same place in the save folder, then
// removes the committed folder. Files already moved (an earlier attempt) are simply
// not there any more, so this can run again after any interruption.
bool Apply(const std::string& folder) {
    const fs::path committed = fs::path(folder) / kCommitted;
    std::error_code ec;
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(committed, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
        files.push_back(it->path());
    }
    if (ec) {
        LOG("Could not list " + committed.string() + ": " + ec.message(), kLogRed);
        return false;
    }
    bool ok = true;
    for (const fs::path& from : files) {
        const fs::path to = fs::path(folder) / fs::relative(from, committed, ec);
        std::error_code moveError;
        fs::create_directories(to.parent_path(), moveError);
        fs::rename(from, to, moveError);
        if (moveError) {
            LOG("Could not move " + from.string() + " into place: " + moveError.message(), kLogRed);
            ok = false;
        }
    }
    // A file that did not move stays in "commit/" for the next load to try again.
    if (ok) fs::remove_all(committed, ec);
    return ok;
}

} // namespace

Transaction::Transaction(const std::string& saveFolder) : folder(saveFolder) {
    Recover(folder);
    std::error_code ec;
    fs::create_directories(fs::path(folder) / kStaging, ec);
}

bool Transaction::Stage(const std::string& relative, const std::string& bytes) {
    const fs::path path = fs::path(folder) / kStaging / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!WriteFileAtomically(path.string(), bytes, false)) {
        LOG("Could not write " + path.string(), kLogRed);
        staged = false;
    }
    return staged;
}

bool Transaction::Commit() {
    const fs::path staging = fs::path(folder) / kStaging;
    std::error_code ec;
    if (!staged) {
        fs::remove_all(staging, ec);
        return false;
    }
    // Every staged byte is on the disk before the rename makes it the save.
    SyncFolder(staging.string(), true);
    fs::rename(staging, fs::path(folder) / kCommitted, ec);
    if (ec) {
        LOG("Could not commit the save in " + folder + ": " + ec.message(), kLogRed);
        fs::remove_all(staging, ec);
        return false;
    }
    SyncFolder(folder, false);
    // The save is made; a failed move is finished by the next load.
    Apply(folder);
    return true;
}

void Recover(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(fs::path(folder) / kCommitted, ec)) {
        LOG("Finishing a save that was interrupted in " + folder, kLogGreen);
        Apply(folder);
    }
    if (fs::exists(fs::path(folder) / kStaging, ec)) {
        LOG("Dropping the unfinished save in " + folder + "; the save before it stays.", kLogGreen);
        fs::remove_all(fs::path(folder) / kStaging, ec);
    }
}

bool HoldsCommittedSave(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / kCommitted / "save.eid", ec);
}

} // namespace SaveCommit
