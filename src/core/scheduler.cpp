#include "core/scheduler.h"

#include "bus/memory.h"
#include "core/frame.h"
#include "core/machine.h"
#include "host/host.h"
#include "z80/z80.h"

int32_t g_bActive = 1;
int32_t g_RunInBackground;
int32_t g_bPaused;
int32_t g_bDebug;
int32_t g_Timer = 1;

int64_t g_1sFreq;
int32_t g_MonitorRefresh;
int64_t g_FrameInterval;
int64_t g_50HzFreq;
int64_t g_ElapsedCounter;
int64_t g_ElapsedTemp;
int64_t g_NextFrame;
int64_t g_NextMeasure;
int32_t g_Ticks;
int32_t g_TotFrames;
int32_t g_LastTotFrames;

namespace {

constexpr int DEFAULT_REFRESH_HZ = 100;
constexpr int DEFAULT_VBLANK_HZ = 50;
// While nothing is seen or heard, frames run this many to a wake-up: the last one on time, the
// ones before it up to three frames late, which the sound's lead over the device (three to six
// fragments) covers.
constexpr int64_t IDLE_FRAMES_PER_WAKE = 4;

int32_t active_vblank_hz()
{
    int32_t hz = machine_cfg[active_machine_cfg].vblank_hz;
    return hz > 0 ? hz : DEFAULT_VBLANK_HZ;
}

void report_speed()
{
    ui_set_window_title("%1.3f Mhz CPU at %d%% (%d Hz video)",
                        static_cast<double>(z80_state.clock_hz) / 1000000.0,
                        g_Ticks * 50 / active_vblank_hz(), (g_TotFrames - g_LastTotFrames) >> 1);
    g_Ticks = 0;
    g_LastTotFrames = g_TotFrames;
}

void present()
{
    if (g_bDebug)
        host().monitor_update();
    else if (screen_dirty)
        host().present_frame();
    ++g_TotFrames;
    g_NextFrame += g_FrameInterval;
    if (g_bRecordingVideo)
        host().record_video_frame();  // one video frame per emulated frame
}

}  // namespace

void emu_set_app_active(int active)
{
    const int32_t was_active = g_bActive;
    g_bActive = (g_bPaused || g_bDebug) ? 0 : (active || g_RunInBackground ? 1 : 0);
    if (was_active && !g_bActive)
        ui_set_window_title("(Suspended)");
}

void emu_toggle_pause()
{
    g_bPaused = !g_bPaused;
    if (!g_bPaused && !g_bActive && !g_bDebug) {
        g_bActive = 1;
        ui_set_window_title("(Restarting)");
    } else {
        g_bActive = 0;
        if (!g_bDebug)
            ui_set_window_title("(Suspended)");
    }
}

void emu_toggle_monitor()
{
    g_bDebug = !g_bDebug;
    if (g_bDebug) {
        g_bActive = 0;
        ui_set_window_title("(Monitor)");
        host().monitor_update();
        screen_dirty = 0;
    } else {
        g_bActive = g_bActive ? 0 : !g_bPaused;
        ui_set_window_title(g_bActive ? "(Restarting)" : "(Suspended)");
        screen_dirty = 1;
    }
}

void scheduler_init()
{
    g_MonitorRefresh = host().display_refresh_hz();
    if (g_MonitorRefresh <= 0)
        g_MonitorRefresh = DEFAULT_REFRESH_HZ;
    int64_t rate = host().clock_rate();
    g_FrameInterval = rate / g_MonitorRefresh;
    g_1sFreq = 2 * rate;
    scheduler_set_frame_rate();
    reset_frame_timing();
}

void scheduler_set_frame_rate() { g_50HzFreq = g_1sFreq / (2 * active_vblank_hz()); }

void reset_frame_timing()
{
    int64_t now = host().clock_ticks();
    g_NextFrame = now;
    g_NextMeasure = now + g_1sFreq;
    g_Ticks = 0;
    g_LastTotFrames = 0;
    g_TotFrames = 0;
    g_ElapsedTemp = now;
}

void emulation_turn(EventPump* events)
{
    run_one_frame();

    int64_t now = host().clock_ticks();
    if (g_Timer) {
        // At most one frame ahead of real time; behind it, no sleep until caught up. Ahead, one
        // sleep to the moment the lead is less than a frame.
        const int64_t lead_ends = g_ElapsedTemp - g_50HzFreq + 1;
        // An idle machine waits three frames longer, or until an event comes, and the frames
        // owed then run back to back. Not across a speed report, so that it counts the frames of
        // its two seconds as without the wait.
        const int64_t idle_until = lead_ends + (IDLE_FRAMES_PER_WAKE - 1) * g_50HzFreq;
        if (events && now < lead_ends && idle_until + g_50HzFreq <= g_NextMeasure &&
            frame_was_idle()) {
            events->wait_until(idle_until);
            now = host().clock_ticks();
        }
        while (now < lead_ends) {
            host().sleep_until(lead_ends);
            now = host().clock_ticks();
        }
    }
    g_ElapsedCounter = now;
    ++g_Ticks;

    if (now >= g_NextMeasure) {
        g_NextMeasure += g_1sFreq;
        report_speed();
    }
    if (now >= g_NextFrame || g_bRecordingVideo)
        present();
    g_ElapsedTemp += g_50HzFreq;
}

void do_some_frames(int n)
{
    for (int k = 0; k < n; ++k) {
        run_one_frame();
        if (g_bDebug)
            host().monitor_update();
        else
            host().present_frame();
    }
}

void emu_message_loop(EventPump& events)
{
    while (!events.quit_requested()) {
        if (!g_bActive) {
            events.wait_and_dispatch();
            reset_frame_timing();  // nothing of the wait is caught up
            continue;
        }
        if (events.dispatch_pending())
            continue;
        emulation_turn(&events);
    }
}
