#include "tembrix/core/files.h"

#include <cerrno>
#include <cstdio>
#include <functional>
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
