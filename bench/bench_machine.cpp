// The whole machine without pacing: the processor running the built-in ROM frame by frame with
// the devices catching up after each frame (mixer, disk controller), and the picture rendered
// every frame as the desktop would while the screen changes. Reported as emulated T-states per
// host second and as frames per second: 50 frames a second is real time on the standard machine.
#include <benchmark/benchmark.h>

#include "bus/typing.h"
#include "bus/ports.h"
#include "core/frame.h"
#include "core/machine.h"
#include "video/dib.h"
#include "video/video.h"
#include "z80/z80.h"

namespace {

void run_frames(benchmark::State& state, bool render)
{
    machine_init();
    Canvas* canvas = nullptr;
    dib_create(&canvas, video_get_windowx(0), video_get_windowy(0), 8);
    // Keep the ROM busy: it echoes an endless stream of typed text, scrolling the screen.
    std::string text;
    for (int k = 0; k < 2000; ++k)
        text += "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789\r\n";
    keyboard_open_from_buffer(text.c_str());
    memory_place_bas_trap();

    uint64_t start = z80_state.t_states;
    int64_t frames = 0;
    for (auto _ : state) {
        run_one_frame();
        if (render)
            video_render_canvas(canvas);
        ++frames;
    }
    state.counters["T-states/s"] = benchmark::Counter(
        static_cast<double>(z80_state.t_states - start), benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate);
    keyboard_type_reset();
    memory_remove_bas_trap();
    dib_destroy(canvas);
}

void BM_MachineFrames(benchmark::State& state) { run_frames(state, false); }
void BM_MachineFramesRendered(benchmark::State& state) { run_frames(state, true); }

}  // namespace

BENCHMARK(BM_MachineFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFramesRendered)->Unit(benchmark::kMicrosecond);
