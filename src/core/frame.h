// One emulated frame: the processor runs for the frame's T-states, then the devices catch up.
#pragma once

// Runs one frame of the active configuration; returns 1 when the breakpoint stopped it.
int run_one_frame();
