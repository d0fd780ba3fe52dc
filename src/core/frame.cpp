#include "core/frame.h"

#include "bus/idle_wait.h"
#include "bus/memory.h"
#include "core/machine.h"
#include "core/scheduler.h"
#include "host/host.h"
#include "media/tape.h"
#include "media/tape_wav.h"
#include "media/wd1771.h"
#include "sound/sound.h"
#include "sound/ym2149.h"
#include "video/video.h"
#include "z80/z80.h"

int run_one_frame()
{
    int stopped = z80_run(machine_frame_cycles());
    if (stopped) {
        ui_set_window_title("(Breakpoint)");
        g_bDebug = 1;
        g_bActive = 0;
        screen_dirty = 0;
        host().monitor_update();
        z80_state.breakpoint_reached = 0;
    }
    crtc_vblank();
    host().drive_leds(wd1771_is_active());
    tape_show_counter();
    sound_flush(z80_state.t_states);
    return stopped;
}

bool frame_was_idle()
{
    return idle_waiting() && !screen_dirty && !g_bRecordingVideo && wd1771_is_active() < 0 &&
           !tape_motor() && ym2149_silent();
}
