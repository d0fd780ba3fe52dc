// The whole machine without pacing: the processor running the built-in ROM frame by frame with
// the devices catching up after each frame (mixer, disk controller). Three workloads: the ROM
// idle at its READY prompt (scanning the keyboard; once with the passes of its wait counted
// instead of run, as always in the program, once with every pass run: the interpreter's own pace
// through the machine), the ROM echoing an endless stream of typed text (the screen scrolls), and
// the same with the picture rendered every frame as the desktop does while the screen changes.
// Reported as emulated T-states per host second and as times real time (the standard machine's
// 1774080 T-states a second).
//
// Goals: at the prompt at least 1200 x real time, within 1.5 x of the processor alone
// (bench_cpu) with every pass run; rendered every frame at least 400 x.
#include <benchmark/benchmark.h>

#include "bus/idle_wait.h"
#include "bus/ports.h"
#include "bus/typing.h"
#include "core/frame.h"
#include "core/machine.h"
#include "video/dib.h"
#include "video/video.h"
#include "z80/z80.h"
#include "z80/z80_bus.h"

namespace {

constexpr double REAL_TIME_T_STATES = 1774080;

void run_frames(benchmark::State& state, bool typing, bool render)
{
    machine_init();
    Canvas* canvas = nullptr;
    dib_create(&canvas, video_get_windowx(0), video_get_windowy(0), 8);
    // Up to the prompt first.
    for (int k = 0; k < 100; ++k)
        run_one_frame();
    // Keep the ROM busy: it echoes an endless stream of typed text, scrolling the screen. The
    // typing trap at 002Bh is gone when a text is used up: then the same text again.
    std::string text;
    for (int k = 0; k < 200; ++k)
        text += "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789\r\n";
    auto keep_typing = [&text, typing] {
        if (typing && mem_read(0x002B) != 0xED) {
            keyboard_open_from_buffer(text.c_str());
            memory_place_bas_trap();
        }
    };

    uint64_t start = z80_state.t_states;
    int64_t frames = 0;
    for (auto _ : state) {
        keep_typing();
        run_one_frame();
        if (render)
            video_render_canvas(canvas);
        ++frames;
    }
    state.counters["T-states/s"] = benchmark::Counter(
        static_cast<double>(z80_state.t_states - start), benchmark::Counter::kIsRate);
    state.counters["x real time"] =
        benchmark::Counter(static_cast<double>(z80_state.t_states - start) / REAL_TIME_T_STATES,
                           benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate);
    keyboard_type_reset();
    memory_remove_bas_trap();
    dib_destroy(canvas);
}

void BM_MachineAtPrompt(benchmark::State& state) { run_frames(state, false, false); }
void BM_MachineAtPromptEveryPassRun(benchmark::State& state)
{
    idle_skip_passes = false;
    run_frames(state, false, false);
    idle_skip_passes = true;
}
void BM_MachineFrames(benchmark::State& state) { run_frames(state, true, false); }
void BM_MachineFramesRendered(benchmark::State& state) { run_frames(state, true, true); }

}  // namespace

BENCHMARK(BM_MachineAtPrompt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineAtPromptEveryPassRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFramesRendered)->Unit(benchmark::kMicrosecond);
