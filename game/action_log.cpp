/*
 * Caps the log by erasing from the front before appending.
 */
#include "action_log.h"

void ActionLog::Append(const std::string& line) {
    if (lines.size() > kMaxLines - 1) lines.erase(lines.begin());
    lines.push_back(line);
}
