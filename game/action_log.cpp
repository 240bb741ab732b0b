/*
 * Keeps the game's messages in one list, oldest first, and derives from it both the folded view
 * for display and the text stored with a save. SavedText and ReadSaved share one line format and
 * must change together; Restore then puts the lines read back ahead of the current ones.
 */
#include "action_log.h"

#include <ostream>
#include <sstream>

std::ostream& operator<<(std::ostream& out, const ActionLog::Line& line) {
    return out << line.text;
}

void ActionLog::Append(const std::string& text, LogTone tone) {
    if (lines.size() >= kMaxLines) lines.erase(lines.begin());
    lines.push_back({text, tone});
}

std::string ActionLog::Entry::Shown() const {
    return count > 1 ? text + " \u00d7" + std::to_string(count) : text;
}

std::vector<ActionLog::Entry> ActionLog::Collapsed() const {
    std::vector<Entry> entries;
    for (const Line& line : lines) {
        // Only the newest entry is compared, so A, A, B, A gives A twice, B, then A again.
        if (!entries.empty() && entries.back().text == line.text &&
            entries.back().tone == line.tone) {
            ++entries.back().count;
            continue;
        }
        entries.push_back({line.text, 1, line.tone});
    }
    return entries;
}

std::string ActionLog::SavedText() const {
    std::string out;
    const size_t first = lines.size() > kSavedLines ? lines.size() - kSavedLines : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        // ReadSaved takes the tone from a single character, so LogTone must stay within ten
        // values, and renumbering them would recolour old saves.
        out += std::to_string(static_cast<int>(lines[i].tone));
        out += ' ';
        for (const char c : lines[i].text) out += c == '\n' || c == '\r' ? ' ' : c;
        out += '\n';
    }
    return out;
}

std::vector<ActionLog::Line> ActionLog::ReadSaved(const std::string& text) {
    std::vector<Line> saved;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Count is the first number past the real tones, so the cast below always yields one of
        // them.
        if (line.size() < 2 || line[1] != ' ' || line[0] < '0' ||
            line[0] >= '0' + static_cast<int>(LogTone::Count))
            continue;
        saved.push_back({line.substr(2), static_cast<LogTone>(line[0] - '0')});
    }
    if (saved.size() > kSavedLines)
        saved.erase(saved.begin(), saved.end() - static_cast<std::ptrdiff_t>(kSavedLines));
    return saved;
}

// Over the limit the oldest go first: 100 saved lines before 950 current ones lose the 50 oldest
// saved.
void ActionLog::Restore(const std::vector<Line>& saved) {
    std::vector<Line> all = saved;
    all.insert(all.end(), lines.begin(), lines.end());
    if (all.size() > kMaxLines)
        all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(kMaxLines));
    lines = std::move(all);
}
