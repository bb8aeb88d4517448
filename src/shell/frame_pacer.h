// Frame pacer: when a host that calls back once per display frame (the browser) runs the game's frames.
//
// The game's frames are Shell.frameLength ms apart on the desktop, where the
// shell waits between them. A browser calls back at its display's rate
// instead (60, 120, 144 Hz or slower), so the pacer keeps the game's own
// schedule: a frame is due whenever its time has come, a display slower than
// the game gets up to three frames in one call-back, and after a long gap
// (a hidden page, a stalled machine) the schedule starts afresh instead of
// racing to catch up.
#pragma once

#include <cstdint>

struct FramePacer {
    uint32_t next = 0;     // NowMs at which the next frame is due
    bool started = false;  // false until the first call
};

// The most frames one call-back runs, and the gap after which the schedule restarts.
constexpr int FramePacerMostPerCall = 3;
constexpr uint32_t FramePacerRestartGap = 250;

// How many frames are due at `now` with frames `length` ms apart (0: one
// per call-back); moves the schedule past them. Times compare as unsigned
// differences, so the clock's wrap does no harm.
int FramePacerDue(FramePacer* pacer, uint32_t now, uint32_t length);
