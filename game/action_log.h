#pragma once
// The action log: the game's message lines for the player, newest last. It keeps the
// newest 1,000 lines, so the player can scroll back through a whole session; runs of
// the same line are shown once with their count ("Cat dies. ×3").
//
// Each line carries its tone, given where the line is written, and the log window
// colours the line by it: rewording a line never changes how it stands out.
//
//     log.Append("You are hungry.", LogTone::Warning);
//     log.Append("Dawn breaks."); // ordinary

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// How a line for the player stands out.
enum class LogTone {
    Ordinary, // what happens: steps, finds, the weather, the day
    Warning,  // something to see to soon: thirst, hunger, the storm, a failed save
    Danger,   // harm now: blows taken, bleeding, dying of thirst or hunger
    Good,     // good news: a save made, a reward
    Count
};

struct ActionLog {
    static constexpr std::size_t kMaxLines = 1000;

    // One line as it was written. It reads as its text (the memorial and the death
    // screen keep only the words).
    struct Line {
        std::string text;
        LogTone tone = LogTone::Ordinary;
        operator const std::string&() const { return text; }
        friend bool operator==(const Line& a, const Line& b) {
            return a.text == b.text && a.tone == b.tone;
        }
        friend bool operator!=(const Line& a, const Line& b) { return !(a == b); }
        friend bool operator==(const Line& line, const std::string& text) {
            return line.text == text;
        }
        friend bool operator==(const std::string& text, const Line& line) { return line == text; }
        friend bool operator!=(const Line& line, const std::string& text) {
            return !(line == text);
        }
        friend bool operator!=(const std::string& text, const Line& line) {
            return !(line == text);
        }
        friend std::ostream& operator<<(std::ostream& out, const Line& line);
    };
    std::vector<Line> lines;

    // A run of equal consecutive lines as the log window shows it.
    struct Entry {
        std::string text;
        int count = 1;
        LogTone tone = LogTone::Ordinary;
        // "Cat dies." or "Cat dies. ×3".
        std::string Shown() const;
    };

    // Appends a line in its tone; a full log drops its oldest line first.
    void Append(const std::string& text, LogTone tone = LogTone::Ordinary);
    void Clear() { lines.clear(); }
    // The newest line's text, or the empty text when the log is empty.
    std::string Last() const { return lines.empty() ? std::string() : lines.back().text; }
    // The lines with each run of repeats (the same words in the same tone) folded into
    // one entry, oldest first.
    std::vector<Entry> Collapsed() const;

    // --- kept with a save ("log.txt" in the save folder) ------------------------------
    // A loaded game shows the newest lines it was saved with, so the player can read
    // what happened just before.
    static constexpr std::size_t kSavedLines = 100;
    // The newest kSavedLines lines, one a line: the tone's number, a space, the text
    // (a line break inside a text would end it, so it is written as a space).
    std::string SavedText() const;
    // The lines of a saved text, oldest first; lines that are not "tone text" (a
    // damaged file) are skipped, and at most the newest kSavedLines are kept.
    static std::vector<Line> ReadSaved(const std::string& text);
    // Puts saved lines before those already written (what the start of the game said).
    void Restore(const std::vector<Line>& saved);
};
