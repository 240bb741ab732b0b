#include "action_log.h"

namespace {

// What the lines that warn the player say: a creature's blow, wounds, the thirst and
// hunger alarms, a save that failed or lost what it held, the storm.
constexpr const char* kWarningPhrases[] = {
    " hits you",         "You are bleeding.", "You are thirsty.", "You are dying of thirst!",
    "You are hungry.",   "You are starving!", "could not be saved", "The Storm begins.",
    "The save was damaged:",
};

} // namespace

void ActionLog::Append(const std::string& line) {
    if (lines.size() >= kMaxLines) lines.erase(lines.begin());
    lines.push_back(line);
}

std::string ActionLog::Entry::Shown() const {
    return count > 1 ? text + " \u00d7" + std::to_string(count) : text;
}

std::vector<ActionLog::Entry> ActionLog::Collapsed() const {
    std::vector<Entry> entries;
    for (const std::string& line : lines) {
        if (!entries.empty() && entries.back().text == line) {
            ++entries.back().count;
            continue;
        }
        entries.push_back({line, 1, IsWarning(line)});
    }
    return entries;
}

bool ActionLog::IsWarning(const std::string& line) {
    for (const char* phrase : kWarningPhrases)
        if (line.find(phrase) != std::string::npos) return true;
    return false;
}
