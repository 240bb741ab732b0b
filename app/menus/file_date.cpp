/*
 * Formats a file's time stamp as local time to the minute, after moving it onto the system clock.
 */
#include "file_date.h"

#include <chrono>
#include <ctime>

std::string FileDate(std::filesystem::file_time_type written) {
    if (written == std::filesystem::file_time_type{}) return "unknown";
    // The file clock's epoch is not the system clock's: convert through "now".
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            written - std::filesystem::file_time_type::clock::now());
    // A file written 90 seconds ago gives an offset of -90 s, added to the system's present time.
    const std::time_t when = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
