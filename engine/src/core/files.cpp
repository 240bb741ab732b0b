#include "tembrix/core/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool sync) {
    const std::string tmp =
        path + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    errno = 0;
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    // The first failing call says why; later ones (and the clean-up) must not hide it.
    int error = 0;
    const auto failed = [&error] {
        if (error == 0) error = errno != 0 ? errno : EIO;
    };
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) failed();
    if (std::fflush(f) != 0) failed();
    if (sync && fsync(fileno(f)) != 0) failed();
    if (std::fclose(f) != 0) failed();
    if (error == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) failed();
    if (error != 0) {
        std::remove(tmp.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool SyncFolder(const std::string& path) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool MakeFolderDurably(const std::string& path) {
    errno = 0;
    if (::mkdir(path.c_str(), 0777) != 0) return false;
    // The new folder's name lives in the folder above it: that one is synced, or a
    // power cut may leave no trace of the folder and of everything written into it.
    std::string folder = std::filesystem::path(path).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    SyncFolder(std::filesystem::path(folder).parent_path().string());
    return true;
}

bool MakeFoldersDurably(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    const fs::path normal = fs::path(path).lexically_normal();
    // Each missing folder from the top down, so each is made inside a folder that is
    // already on the disk.
    fs::path built;
    for (const fs::path& part : normal) {
        built /= part;
        if (part.empty() || fs::is_directory(built, ec)) continue;
        if (MakeFolderDurably(built.string())) continue;
        // Why it could not be made (EROFS, ENOSPC, ...), not what the look that
        // follows leaves in errno.
        const int error = errno;
        if (fs::is_directory(built, ec)) continue; // made meanwhile by another writer
        errno = error;
        return false;
    }
    return true;
}
