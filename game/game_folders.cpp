#include "game_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "tembrix/core/files.h"

namespace fs = std::filesystem;

namespace {

GameFolders& Current() {
    static GameFolders folders;
    return folders;
}

// An XDG variable's folder when it is set to an absolute path; otherwise HOME's
// `fallback` ("/.local/share"); empty when neither can be used.
std::string BaseFolder(const std::string& variable, const std::string& home,
                       const std::string& fallback) {
    if (!variable.empty() && variable.front() == '/') return variable;
    if (!home.empty() && home.front() == '/') return home + fallback;
    return "";
}

std::string Joined(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).lexically_normal().string();
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool ChooseGameFolders(const FolderFacts& facts, GameFolders& folders, std::string& error) {
    folders = GameFolders{};
    if (facts.installedContent)
        folders.content = Joined(facts.programFolder, "../share/vellowmere");
    else if (facts.workingContentWritable)
        return true; // the working folder's content, and everything written beside it
    else
        folders.content = facts.workingFolder;

    const std::string data = BaseFolder(facts.xdgDataHome, facts.home, "/.local/share");
    const std::string config = BaseFolder(facts.xdgConfigHome, facts.home, "/.config");
    const std::string state = BaseFolder(facts.xdgStateHome, facts.home, "/.local/state");
    if (data.empty() || config.empty() || state.empty()) {
        error = "cannot tell where to keep saves: set HOME (or XDG_DATA_HOME, "
                "XDG_CONFIG_HOME and XDG_STATE_HOME) to an absolute folder";
        return false;
    }
    const std::string ours = "vellowmere";
    folders.saves = Joined(Joined(data, ours), "saves") + "/";
    folders.memorial = Joined(Joined(data, ours), "memorial") + "/";
    folders.structureExport = Joined(Joined(data, ours), "newStructure");
    folders.layoutFile = Joined(Joined(config, ours), "imgui.ini");
    folders.settingsFile = Joined(Joined(config, ours), "settings.eid");
    folders.logFile = Joined(Joined(state, ours), "output_log.txt");
    folders.playerFolders = true;
    // Relative values would be taken by libraries relative to the content folder: the
    // folders chosen replace them, and the others are unset (each library then falls
    // back on its own default).
    folders.environment = {{"XDG_DATA_HOME", data},
                           {"XDG_CONFIG_HOME", config},
                           {"XDG_STATE_HOME", state}};
    const auto relative = [](const std::string& value) {
        return !value.empty() && value.front() != '/';
    };
    if (relative(facts.xdgCacheHome)) folders.environment.push_back({"XDG_CACHE_HOME", ""});
    if (relative(facts.xdgRuntimeDir)) folders.environment.push_back({"XDG_RUNTIME_DIR", ""});
    if (relative(facts.home)) folders.environment.push_back({"HOME", ""});
    return true;
}

void PublishGameFolders(const GameFolders& folders) {
    for (const auto& [name, value] : folders.environment) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

FolderFacts ReadFolderFacts() {
    FolderFacts facts;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) facts.programFolder = program.parent_path().string();
    const fs::path working = fs::current_path(ec);
    if (!ec) facts.workingFolder = working.string();
    if (!facts.programFolder.empty())
        facts.installedContent =
            fs::is_directory(Joined(facts.programFolder, "../share/vellowmere/dat/eid"), ec);
    // A missing "dat/" is made at start-up where the folder itself can be written.
    const bool hasContent = fs::exists("dat", ec);
    facts.workingContentWritable = access(hasContent ? "dat" : ".", W_OK) == 0;
    facts.home = EnvironmentValue("HOME");
    facts.xdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    facts.xdgConfigHome = EnvironmentValue("XDG_CONFIG_HOME");
    facts.xdgStateHome = EnvironmentValue("XDG_STATE_HOME");
    facts.xdgCacheHome = EnvironmentValue("XDG_CACHE_HOME");
    facts.xdgRuntimeDir = EnvironmentValue("XDG_RUNTIME_DIR");
    return facts;
}

bool PrepareGameFolders(const GameFolders& folders, std::string& error) {
    if (!folders.playerFolders) return true;
    std::error_code ec;
    for (const std::string& folder :
         {folders.saves, folders.memorial, fs::path(folders.layoutFile).parent_path().string(),
          fs::path(folders.logFile).parent_path().string()}) {
        if (!MakeFoldersDurably(folder)) {
            error = "cannot make the folder " + folder;
            return false;
        }
    }
    fs::current_path(folders.content, ec);
    if (ec) {
        error = "cannot enter the content folder " + folders.content + ": " + ec.message();
        return false;
    }
    return true;
}

const GameFolders& CurrentGameFolders() {
    return Current();
}

namespace {
std::string AbsoluteSavesFolder() {
    std::error_code ec;
    fs::path shown = fs::absolute(CurrentGameFolders().saves, ec).lexically_normal();
    std::string text = shown.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The saves folder as shown, found once when the folders are put in use (the working
// folder no longer changes then); the settings window asks for it every frame.
std::string& ShownSavesFolder() {
    static std::string shown;
    return shown;
}
} // namespace

void UseGameFolders(const GameFolders& folders) {
    Current() = folders;
    ShownSavesFolder() = AbsoluteSavesFolder();
}

std::string SavesFolderShown() {
    const std::string& shown = ShownSavesFolder();
    return shown.empty() ? AbsoluteSavesFolder() : shown;
}
