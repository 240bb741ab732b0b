#pragma once
// The action log: the game's message lines for the player, newest last. It keeps the
// newest 1,000 lines, so the player can scroll back through a whole session; runs of
// the same line are shown once with their count ("Cat dies. ×3"), and lines that
// warn the player (blows taken, thirst and hunger alarms, failed saves) stand out.

#include <cstddef>
#include <string>
#include <vector>

struct ActionLog {
    static constexpr std::size_t kMaxLines = 1000;

    std::vector<std::string> lines;

    // A run of equal consecutive lines as the log window shows it.
    struct Entry {
        std::string text;
        int count = 1;
        bool warning = false;
        // "Cat dies." or "Cat dies. ×3".
        std::string Shown() const;
    };

    // Appends a line; a full log drops its oldest line first.
    void Append(const std::string& line);
    void Clear() { lines.clear(); }
    // The newest line, or the empty text when the log is empty.
    std::string Last() const { return lines.empty() ? std::string() : lines.back(); }
    // The lines with each run of repeats folded into one entry, oldest first.
    std::vector<Entry> Collapsed() const;
    // True for a line that warns the player.
    static bool IsWarning(const std::string& line);
};
