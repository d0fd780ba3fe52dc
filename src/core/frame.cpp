#include "core/frame.h"

#include "core/machine.h"
#include "sound/sound.h"
#include "video/video.h"
#include "z80/z80.h"

int run_one_frame()
{
    int stopped = z80_run(machine_frame_cycles());
    crtc_vblank();
    sound_flush(z80_state.t_states);
    return stopped;
}
