#pragma once
// The action log: the game's message lines for the player, newest last. It keeps the
// newest 16 lines only.

#include <cstddef>
#include <string>
#include <vector>

struct ActionLog {
    static constexpr std::size_t kMaxLines = 16;

    std::vector<std::string> lines;

    // Appends a line; a log already holding more than 15 lines drops its oldest first.
    void Append(const std::string& line);
    void Clear() { lines.clear(); }
    // The newest line, or the empty text when the log is empty.
    std::string Last() const { return lines.empty() ? std::string() : lines.back(); }
};
