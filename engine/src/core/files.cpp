/*
 * Writes to a temporary file beside the target, named after the thread, then renames it into
 * place, so readers never meet a half-written file; on failure the temporary is removed and the
 * target stays.
 */
#include "tembrix/core/files.h"

#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool sync) {
    const std::string tmp =
        path + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    if (sync) ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
