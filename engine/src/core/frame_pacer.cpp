/*
 * Works out when the next frame should start: requests, input and follow-up frames pull the time
 * earlier, the frame cap pushes it later.
 */
#include "tembrix/core/frame_pacer.h"

#include <algorithm>

void FramePacer::DueAt(double atSeconds) {
    dueAt = std::min(dueAt, atSeconds);
}

void FramePacer::FrameStarted(double nowSeconds) {
    woken.store(false);
    if (input.exchange(false))
        followUps = kFollowUpFrames;
    else if (followUps > 0)
        --followUps;
    dueAt = kNever;
    lastStart = nowSeconds;
}

double FramePacer::NextFrameAt(double nowSeconds) const {
    double wanted = dueAt;
    if (input.load() || woken.load() || followUps > 0) wanted = std::min(wanted, nowSeconds);
    if (wanted == kNever) return kNever;
    // With cap 50 and lastStart 2.0, no frame starts before 2.02.
    if (cap > 0) wanted = std::max(wanted, lastStart + 1.0 / cap);
    return wanted;
}
