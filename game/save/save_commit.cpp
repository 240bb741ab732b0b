#include "save/save_commit.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "tembrix/core/files.h"
#include "tembrix/core/log.h"

namespace fs = std::filesystem;

std::string SaveFailureReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "the save folder may not be written to";
    case ENOENT:
    case ENOTDIR: return "the save folder is missing";
    case EIO: return "the disk reported an error";
    default: return "the disk refused to write it";
    }
}

std::string SaveFailureText(int error) {
    return "Could not save: " + SaveFailureReason(error) + ". Your last save is kept.";
}

namespace SaveCommit {
namespace {

std::atomic<FaultHook> faultHook{nullptr};

int InjectedFault(const char* step, const std::string& relative) {
    const FaultHook hook = faultHook.load();
    return hook ? hook(step, relative) : 0;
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
    // "save.eid" goes last, and only once every file it refers to is in place: a file
    // that cannot be moved (a disk fault) leaves the old "save.eid" in charge.
    const auto live = std::stable_partition(files.begin(), files.end(), [&](const fs::path& f) {
        return fs::relative(f, committed, ec) != fs::path("save.eid");
    });
    bool ok = true;
    std::set<std::string> touched; // folders whose entries the moves changed
    for (auto from = files.begin(); from != files.end(); ++from) {
        if (from == live) {
            if (!ok) break;
            // The moves so far reach the disk before "save.eid" names their files.
            for (const std::string& changed : touched) SyncFolder(changed);
        }
        const fs::path to = fs::path(folder) / fs::relative(*from, committed, ec);
        std::error_code moveError;
        MakeFoldersDurably(to.parent_path().string());
        fs::rename(*from, to, moveError);
        if (moveError) {
            LOG("Could not move " + from->string() + " into place: " + moveError.message(),
                kLogRed);
            ok = false;
            continue;
        }
        touched.insert(to.parent_path().string());
        touched.insert(from->parent_path().string());
    }
    if (!ok) return false; // what did not move stays in "commit/" for the next load
    // Every move is on the disk before "commit/" goes, so no file is ever only in a
    // folder that is being removed.
    SyncFolder(folder);
    fs::remove_all(committed, ec);
    SyncFolder(folder);
    return true;
}

} // namespace

Transaction::Transaction(const std::string& saveFolder) : folder(saveFolder) {
    Recover(folder);
    std::error_code ec;
    // A committed save that cannot be moved into place (a lasting disk fault) must not
    // stop every later save: the new one replaces it.
    if (fs::exists(fs::path(folder) / kCommitted, ec)) {
        LOG("Giving up the save that could not be moved into place in " + folder, kLogRed);
        fs::remove_all(fs::path(folder) / kCommitted, ec);
    }
    MakeFoldersDurably((fs::path(folder) / kStaging).string());
}

void InjectFault(FaultHook hook) {
    faultHook = hook;
}

bool Transaction::Stage(const std::string& relative, const std::string& bytes) {
    // One file that could not be written spoils the save: the rest is not tried.
    if (!staged) return false;
    const fs::path path = fs::path(folder) / kStaging / relative;
    if (const int fault = InjectedFault("stage", relative)) {
        LOG("Could not write " + path.string() + ": " + std::strerror(fault), kLogRed);
        error = fault;
        staged = false;
        return false;
    }
    errno = 0;
    const bool folderMade = MakeFoldersDurably(path.parent_path().string());
    const int folderError = folderMade ? 0 : (errno != 0 ? errno : EIO);
    // Every staged file's data reaches the disk before the commit's rename makes it
    // the save: after a power cut the committed save never names an empty or torn
    // file. One sync per file, on the writer thread only (the game thread never waits
    // for it); a sync of the whole file system would also wait for every other
    // program's writes.
    if (!WriteFileAtomically(path.string(), bytes, true)) {
        // A folder that could not be made says more than the file that then failed.
        error = folderError != 0 ? folderError : (errno != 0 ? errno : EIO);
        LOG("Could not write " + path.string() + ": " + std::strerror(error), kLogRed);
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
    // Every staged name is on the disk before the rename makes it the save: the
    // sub-folders first, then the staging folder that holds them.
    for (const char* sub : {"map", "entities", ""}) SyncFolder((staging / sub).string());
    if (const int fault = InjectedFault("commit", ""))
        ec = std::error_code(fault, std::generic_category());
    else
        fs::rename(staging, fs::path(folder) / kCommitted, ec);
    if (ec) {
        LOG("Could not commit the save in " + folder + ": " + ec.message(), kLogRed);
        error = ec.value();
        fs::remove_all(staging, ec);
        return false;
    }
    SyncFolder(folder);
    // The save is made; a move that failed is tried again by the next load. Until
    // then the caller treats it as not made, so it keeps what it would write again.
    if (!Apply(folder)) {
        error = EIO;
        return false;
    }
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
