// The frame scheduler: the emulation runs inside the program's event loop, one emulated frame
// per turn, paced against the host's monotonic clock (Host::clock_ticks) so that frames follow
// at the vertical blank rate of the active configuration while the speed limit is on.
//
// The emulation may run one frame ahead of real time and never further; when it is behind, turns
// follow each other without sleeping until it has caught up. While the machine waits for a key
// with nothing to see or hear, the loop wakes once every few frames instead (and at once for an
// event), and runs the frames owed back to back. Whatever blocks the loop (a dialog, a menu, a
// suspended emulation) must end with reset_frame_timing, or the time spent there would be caught
// up at full speed afterwards.
#pragma once

#include <cstdint>

// --- Run state --------------------------------------------------------------------------------
//
//   running    g_bActive 1                the loop emulates whenever no event waits
//   suspended  g_bActive 0, g_bDebug 0     the loop blocks on the next event (also when paused)
//   monitor    g_bActive 0, g_bDebug 1     the monitor view replaces the screen

extern int32_t g_bActive;          // initially 1
extern int32_t g_bPaused;          // the user paused the machine
extern int32_t g_bDebug;           // the monitor view is shown
extern int32_t g_bRecordingVideo;  // 0, or 2 while an AVI recording is open (kept by the mixer)
extern int32_t g_Timer;            // the speed limit (setting SyncSpeed); initially 1
extern int32_t g_RunInBackground;  // the machine runs on while another program has the focus

// The application was activated (1) or deactivated (0): running only when not paused and not in
// the monitor, and while deactivated only with g_RunInBackground. Stopping for the lost focus
// titles "(Suspended)".
void emu_set_app_active(int active);
// The Pause command: resumes only from the suspended state outside the monitor (title
// "(Restarting)"), suspends in every other case (title "(Suspended)" unless in the monitor).
// The command's check mark follows g_bPaused.
void emu_toggle_pause();
// The Monitor command: entering stops the emulation, titles "(Monitor)" and draws the monitor
// view; leaving resumes unless paused, titles "(Restarting)" or "(Suspended)" and marks the
// screen for redrawing. The window clears its client area to black itself when g_bDebug is 0.
void emu_toggle_monitor();

// --- Pacing -----------------------------------------------------------------------------------

// Reads the display refresh rate and the clock rate and starts the pacing (end of start-up).
void scheduler_init();
// Recomputes the frame period from the active entry's vertical blank rate (after the
// configuration dialog); the caller then resets the pacing.
void scheduler_set_frame_rate();
// Restarts the pacing from now: nothing before this moment is caught up.
void reset_frame_timing();

// --- Running ----------------------------------------------------------------------------------

// Where the loop's events come from: the desktop implements it over its toolkit's event queue.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Blocks until an event arrives and handles it (and whatever else is pending).
    virtual void wait_and_dispatch() = 0;
    // Handles the events that are waiting; false when none was.
    virtual bool dispatch_pending() = 0;
    // True once the program was asked to end (the main window was closed).
    virtual bool quit_requested() = 0;
    // Blocks until the clock (Host::clock_ticks) reads `ticks` or an event waits, whichever
    // comes first, and handles nothing. A pump that cannot tell when an event comes returns at
    // once (as this one does): the loop then wakes every frame.
    virtual void wait_until(int64_t ticks) { (void)ticks; }
};

// One turn of the loop: a frame, the pacing, the speed report every two seconds ("%1.3f Mhz CPU
// at %d%% (%d Hz video)" in the title) and a presentation when one is due. An idle machine waits
// through `events` for several frames' time; without them every turn sleeps for one.
void emulation_turn(EventPump* events = nullptr);
// Runs n frames back to back and shows each, without pacing, speed report or events.
void do_some_frames(int n);

// The program's loop: while suspended it waits for events and restarts the pacing after each;
// while running it handles waiting events, and when none waits it performs one emulation turn.
// Returns when the pump asks to quit.
void emu_message_loop(EventPump& events);

// --- Pacing state (clock ticks of Host::clock_ticks) -----------------------------------------

extern int64_t g_1sFreq;          // ticks in one speed measurement period: two seconds
extern int32_t g_MonitorRefresh;  // display refresh rate in Hz
extern int64_t g_FrameInterval;   // ticks between two presentations
extern int64_t g_50HzFreq;        // ticks per emulated frame
extern int64_t g_ElapsedCounter;  // the latest clock reading
extern int64_t g_ElapsedTemp;     // emulated time: the clock value at which this frame is due
extern int64_t g_NextFrame;       // clock value from which the next presentation is due
extern int64_t g_NextMeasure;     // clock value of the next speed report
extern int32_t g_Ticks;           // turns since the last speed report
extern int32_t g_TotFrames;       // presentations since the pacing was restarted
extern int32_t g_LastTotFrames;   // g_TotFrames at the last speed report
