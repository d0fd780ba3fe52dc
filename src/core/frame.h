// One emulated frame: the processor runs for the frame's T-states, then the devices catch up.
#pragma once

// Runs one frame of the active configuration, lights the drive LEDs and brings the sound up to
// date. When the breakpoint stops the processor, the monitor takes over (title "(Breakpoint)")
// and the rest of the frame still runs; returns 1 then, else 0.
int run_one_frame();

// After run_one_frame: nothing the machine does from now on is seen or heard until something
// comes from outside. The program waits for a key (bus/idle_wait.h), the picture has not
// changed, no drive light is on, the tape stands still, the YM2149 is silent and no video is
// being recorded.
bool frame_was_idle();
