#include "action_log.h"

#include <ostream>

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
        if (!entries.empty() && entries.back().text == line.text &&
            entries.back().tone == line.tone) {
            ++entries.back().count;
            continue;
        }
        entries.push_back({line.text, 1, line.tone});
    }
    return entries;
}
