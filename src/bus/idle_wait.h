// A program waiting for a key runs the same few instructions over and over: each pass reads the
// keyboard, finds nothing, and comes back to where it began with every register and every byte
// of memory as before. The built-in ROM marks where its pass begins with trap 7. A pass that
// repeated the one before it exactly, in the same z80_run call, is taken as what all the
// following passes will do: as many of them as end before the call's budget is spent are
// counted instead of run (T-states, R and the time of the instruction advance by as many
// passes); the last, partial one runs as usual. The outcome is the one of running them all.
//
// A pass is no repetition when it reaches a device (a port, the disk controller's addresses),
// runs another trap or sees R, when a byte it wrote does not hold at its end what it held at its
// start (its writes are watched, memory.h), or when a key is down or waits to be seen, an
// interrupt can be taken or the breakpoint is armed. The keyboard and the interrupt lines change
// only between z80_run calls or at a device access, so a pass that saw none of these did not
// depend on the time.
#pragma once

#include <cstdint>

// On by default; the tests compare runs without it.
extern bool idle_skip_passes;
// Passes counted instead of run since start-up.
extern uint64_t idle_skipped_passes;

// Trap 7: a pass of the wait begins.
void idle_pass_begins();

// The last z80_run call counted passes: the program waits for a key, and its passes run on alike
// until something comes from outside (a key, an event of the host).
bool idle_waiting();

// Something a repeated pass does not do happened: a port or device access, another trap.
extern bool idle_pass_disturbed;
inline void idle_disturb() { idle_pass_disturbed = true; }
