#pragma once
// Small helpers shared by the test suites: temporary folders and file access.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline bool PathExists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder under /tmp, removed with its contents when the object goes.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellowmere-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Runs the test body with `dir` as the working directory and restores the old one.
struct ScopedCwd {
    std::filesystem::path old;
    explicit ScopedCwd(const std::string& dir) : old(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() { std::filesystem::current_path(old); }
};

// The repository's runtime folder (set by the test environment).
inline std::string RuntimeDir() {
    const char* dir = std::getenv("VELLOWMERE_RUNTIME");
#ifdef VELLOWMERE_TEST_RUNTIME
    return dir ? dir : VELLOWMERE_TEST_RUNTIME;
#else
    return dir ? dir : "runtime";
#endif
}
