#pragma once
// The date a file was last written, as the menus show it ("2026-12-15 09:41" in local
// time). The interface reads the wall clock for this; the game never does.

#include <filesystem>
#include <string>

// "2026-12-15 09:41" for the stamp; "unknown" for an empty one (a file whose stamp
// could not be read).
std::string FileDate(std::filesystem::file_time_type written);
