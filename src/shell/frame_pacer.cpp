/*
 * Turns elapsed time into a count of due frames by stepping next.
 */
#include "shell/frame_pacer.h"

int FramePacerDue(FramePacer* pacer, uint32_t now, uint32_t length) {
    if (!pacer) return 0;
    if (length == 0) return 1;
    if (!pacer->started || int32_t(now - pacer->next) > int32_t(FramePacerRestartGap)) {
        pacer->next = now;
        pacer->started = true;
    }
    int due = 0;
    // Frames beyond the cap stay owed, because next remains behind now.
    while (due < FramePacerMostPerCall && int32_t(now - pacer->next) >= 0) {
        ++due;
        pacer->next += length;
    }
    return due;
}
