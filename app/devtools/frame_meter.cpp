/*
 * Times frames from start to start, keeps the longest per label, and logs and clears those figures
 * when a report is due.
 */
#include "frame_meter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tembrix/core/log.h"

double FrameMeter::WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void FrameMeter::FrameStarted(double idleMs) {
    const double now = clock();
    if (frameStartMs >= 0.0) {
        // The label still belongs to the frame now ending, so it is cleared only afterwards.
        // Starts at 100 and 130 ms with 10 ms idle give 20 ms.
        double& slot = longest[label.empty() ? fallback : label];
        slot = std::max(slot, now - frameStartMs - std::max(idleMs, 0.0));
    }
    frameStartMs = now;
    label.clear();
    // Checked after the ended frame was entered above, so the report includes it.
    if (reportDue) {
        reportDue = false;
        Report();
    }
}

void FrameMeter::Label(const char* what) {
    if (label.empty()) label = what;
}

double FrameMeter::LongestMs() const {
    double most = 0.0;
    for (const auto& entry : longest) most = std::max(most, entry.second);
    return most;
}

void FrameMeter::Report() {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", LongestMs());
    std::string line = std::string("Longest main-thread frame: ") + buffer + " ms (";
    bool first = true;
    for (const auto& [what, ms] : longest) {
        std::snprintf(buffer, sizeof buffer, "%.1f", ms);
        line += (first ? "" : ", ") + what + " " + buffer;
        first = false;
    }
    LOG(line + ").", kLogGreen);
    longest.clear();
}
