/*
 * Charges the CPU time between two FrameStarted calls to the label set in between. Each label
 * keeps its longest time. Report prints that table and empties it, while frameStartMs survives, so
 * the running frame is still measured in full.
 */
#include "frame_meter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "tembrix/core/log.h"

double FrameMeter::ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

void FrameMeter::FrameStarted() {
    const double now = ThreadCpuMs();
    // A negative start marks the first call, which has no earlier frame to close.
    if (frameStartMs >= 0.0) {
        double& slot = longest[label.empty() ? fallback : label];
        slot = std::max(slot, now - frameStartMs);
    }
    frameStartMs = now;
    label.clear();
    // Checked after the finished frame was entered, so a report requested during that frame
    // includes it.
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
