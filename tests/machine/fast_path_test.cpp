// The shortcuts that can be switched off (memory page tables, the YM2149's silent stretches, the
// renderer's unchanged rows and its direct drawing of cells, the passes of a wait for a key
// counted instead of run) change nothing: a run of the machine gives the same screens, the same
// sound samples, registers and T-state counts with and without them.
//
// The run without shortcuts happens in a child process forked from the test, so that both runs
// start from exactly the same state, including what survives a reset (the noise register).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bus/idle_wait.h"
#include "bus/keyboard.h"
#include "bus/memory.h"
#include "bus/ports.h"
#include "bus/typing.h"
#include "core/frame.h"
#include "core/scheduler.h"
#include "core/machine.h"
#include "sound/sound.h"
#include "sound/ym2149.h"
#include "video/dib.h"
#include "video/video.h"
#include "z80/z80.h"

namespace {

// Every sample the mixer hands over, one fragment per completed fragment.
std::vector<int16_t> heard;
void keep_write(const int16_t* data, uint32_t, uint32_t bytes)
{
    heard.insert(heard.end(), data, data + bytes / 2);
}
int open_driver(int) { return 1; }
void nothing() {}
uint32_t no_position() { return SOUND_POSITION_UNKNOWN; }
SoundDriver keeper = {"keeper", open_driver, nothing, keep_write,
                      nothing,  nothing,     nothing, no_position};

struct Write {
    int frame;
    uint8_t reg;
    uint8_t value;
};

// Silence never written, a tone, silence with the counters running (noise on), an envelope
// triangle, silence again while the envelope keeps ramping, noise on one channel, silence.
const Write ym_script[] = {
    {40, 7, 0x38},  {40, 0, 0x1C},  {40, 1, 0x01},  {40, 8, 15},    {60, 8, 0},
    {60, 7, 0x00},  {60, 6, 0x11},  {90, 2, 0x90},  {90, 11, 0x30}, {90, 12, 0x01},
    {90, 13, 14},   {90, 9, 16},    {120, 9, 0},    {120, 13, 10},  {150, 4, 0x40},
    {150, 7, 0x1B}, {150, 10, 11},  {170, 10, 0},   {200, 13, 8},   {200, 8, 16},
    {215, 8, 0},
};

// The run: the ROM boots and echoes typed text (the screen scrolls, the keyboard is read),
// the beeper toggles, the YM2149 follows the script. Returns screens, samples and T-states as
// bytes.
std::vector<uint8_t> run_machine(int entry, bool shortcuts)
{
    memory_use_page_tables(shortcuts);
    idle_skip_passes = shortcuts;
    ym2149_skip_silence = shortcuts;
    video_skip_unchanged_rows = video_draw_cells_directly = shortcuts;
    machine_init();
    active_machine_cfg = entry;
    machine_change_cfg(machine_cfg[entry], 1);
    memory_use_page_tables(shortcuts);  // the RAM size may have changed the tables
    sound_register_driver(&keeper);
    g_bRecordingVideo = 1;  // one fragment per fragment: nothing depends on a device
    heard.clear();
    std::string text;
    for (int k = 0; k < 30; ++k)
        text += "PRINT 12345 ; THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG\r";
    keyboard_open_from_buffer(text.c_str());
    memory_place_bas_trap();

    Canvas* canvas = nullptr;
    dib_create(&canvas, video_get_windowx(0), video_get_windowy(0), 8);
    std::vector<uint8_t> out;
    auto add = [&out](const void* bytes, size_t n) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        out.insert(out.end(), b, b + n);
    };
    for (int frame = 0; frame < 240; ++frame) {
        for (const Write& w : ym_script)
            if (w.frame == frame) {
                z80_out(0x1F, w.reg);
                z80_out(0x1E, w.value);
            }
        if (frame % 7 == 0)
            z80_out(0xFF, static_cast<uint8_t>(frame & 3));
        run_one_frame();
        add(&z80_state.t_states, sizeof z80_state.t_states);
        add(&z80_state.pc, sizeof z80_state.pc);
        add(memory_get_video_ram_ptr(), VIDEO_RAM_SIZE);
        // ROM, EPROM, keyboard, video RAM, RAM and (with 16 KB) the unfitted half as read.
        for (uint16_t address : {0x0100, 0x3000, 0x3580, 0x3801, 0x3C10, 0x4321, 0x8123, 0xFFFF})
            out.push_back(mem_read(address));
        // Rendered every frame as the desktop does, in the display modes one after another.
        g_CompositeBlur = frame >= 100 && frame < 140 ? 40 : 0;
        trs80_mode32 = frame >= 140 && frame < 180 ? 1 : 0;
        g_bDblScan = frame < 180 || frame >= 210 ? 1 : 0;
        video_render_canvas(canvas);
        const size_t pixels = static_cast<size_t>(canvas->width) * canvas->height;
        if (frame % 20 == 0) {
            add(canvas->pixels, pixels);
        } else {  // the other pictures by a hash of their pixels (FNV-1a)
            uint64_t hash = 14695981039346656037u;
            for (size_t i = 0; i < pixels; ++i)
                hash = (hash ^ canvas->pixels[i]) * 1099511628211u;
            add(&hash, sizeof hash);
        }
    }
    add(heard.data(), heard.size() * sizeof(int16_t));
    dib_destroy(canvas);
    keyboard_type_reset();
    memory_remove_bas_trap();
    g_bRecordingVideo = 0;
    sound_register_driver(&null_driver);
    memory_use_page_tables(true);
    idle_skip_passes = true;
    ym2149_skip_silence = true;
    video_skip_unchanged_rows = video_draw_cells_directly = true;
    g_CompositeBlur = trs80_mode32 = 0;
    g_bDblScan = 1;
    return out;
}

// A run in a forked child, its bytes sent back through a pipe.
std::vector<uint8_t> in_child(const std::function<std::vector<uint8_t>()>& run)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::vector<uint8_t> result = run();
        size_t sent = 0;
        while (sent < result.size()) {
            const ssize_t n = write(fds[1], result.data() + sent, result.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        _exit(sent == result.size() ? 0 : 1);
    }
    close(fds[1]);
    std::vector<uint8_t> result;
    uint8_t buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.insert(result.end(), buffer, buffer + n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return result;
}

TEST(FastPaths, ScreensSoundAndTimeAreTheSameWithoutThem)
{
    // 48 KB and 16 KB of RAM: the page tables differ above 8000h.
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        const std::vector<uint8_t> slow = in_child([entry] { return run_machine(entry, false); });
        const std::vector<uint8_t> fast = run_machine(entry, true);
        ASSERT_FALSE(fast.empty());
        ASSERT_EQ(slow.size(), fast.size());
        EXPECT_TRUE(slow == fast);
    }
}

// The ROM at its prompt, waiting for keys: held and released in later frames, a tap released
// before the machine read it, keys in the symbolic mapping, a breakpoint in the wait's pass, a
// beeper change from outside. Returns every register, the T-states, video RAM and the first
// 1 KB of RAM (the stack and the ROM's variables) after each frame.
std::vector<uint8_t> run_waiting(bool count_passes)
{
    idle_skip_passes = count_passes;
    machine_init();
    active_machine_cfg = 0;
    machine_change_cfg(machine_cfg[0], 1);
    keyboard_change_mapping(KEYBOARD_POSITIONAL);
    std::vector<uint8_t> out;
    auto add = [&out](const void* bytes, size_t n) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        out.insert(out.end(), b, b + n);
    };
    auto key = [](HostKey k, char32_t c, bool down) { keyboard_host_key_event(k, c, down); };
    for (int frame = 0; frame < 320; ++frame) {
        switch (frame) {
        case 100: key(HostKey::A, 'a', true); break;
        case 103: key(HostKey::A, 0, false); break;
        case 130: key(HostKey::B, 'b', true); key(HostKey::B, 0, false); break;  // a tap
        case 150:
            keyboard_change_mapping(KEYBOARD_SYMBOLIC);
            key(HostKey::Digit1, '!', true);
            break;
        case 152: key(HostKey::Digit1, 0, false); break;
        case 170: z80_out(0xFF, 1); break;
        case 200: z80_cpu_set_breakpoint(0x002B); break;  // the keyboard entry: in every pass
        case 201: z80_state.breakpoint_enabled = 0; break;
        case 260: key(HostKey::Return, '\r', true); break;
        case 262: key(HostKey::Return, 0, false); break;
        default: break;
        }
        run_one_frame();
        add(&z80_state.t_states, sizeof z80_state.t_states);
        const Z80State& s = z80_state;
        for (uint16_t pair : {s.af.w, s.bc.w, s.de.w, s.hl.w, s.ix.w, s.iy.w, s.sp, s.pc,
                              s.af_alt.w, s.bc_alt.w, s.de_alt.w, s.hl_alt.w})
            add(&pair, sizeof pair);
        for (uint8_t byte : {s.i, s.r, s.iff1, s.iff2, s.interrupt_mode})
            out.push_back(byte);
        add(memory_get_video_ram_ptr(), VIDEO_RAM_SIZE);
        for (int address = 0x4000; address < 0x4400; ++address)
            out.push_back(mem_read(static_cast<uint16_t>(address)));
    }
    keyboard_change_mapping(KEYBOARD_POSITIONAL);
    idle_skip_passes = true;
    g_bDebug = 0;  // the breakpoint's stop put the loop into the monitor
    g_bActive = 1;
    return out;
}

TEST(FastPaths, AWaitForAKeyEndsTheSameWithPassesCountedInsteadOfRun)
{
    const std::vector<uint8_t> run = in_child([] { return run_waiting(false); });
    const uint64_t skipped_before = idle_skipped_passes;
    const std::vector<uint8_t> counted = run_waiting(true);
    // About 40 passes a frame at the prompt: most of them counted, or the test shows nothing.
    EXPECT_GT(idle_skipped_passes - skipped_before, 5000u);
    ASSERT_FALSE(counted.empty());
    ASSERT_EQ(run.size(), counted.size());
    size_t first_difference = 0;
    while (first_difference < run.size() && run[first_difference] == counted[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, run.size()) << "frames agree up to byte " << first_difference;
}

TEST(FastPaths, TheYm2149SkipMatchesSampleBySampleAfterEveryKindOfSilence)
{
    // Silent stretches of many lengths after tones, noise and each envelope shape, each
    // followed by sound: the samples after the silence show where every counter stood.
    auto run = [](bool skip) {
        ym2149_skip_silence = skip;
        ym2149_init(1774080);
        std::vector<uint8_t> out;
        std::vector<int16_t> samples(4000);
        int length = 1;
        for (int shape = 0; shape < 16; ++shape) {
            for (auto [reg, value] : {std::pair{7, 0x00}, {6, shape + 1}, {0, shape * 7 + 1},
                                      {1, 0}, {2, 3}, {4, 200}, {11, shape * 3}, {12, 0},
                                      {13, shape}, {8, 15}, {9, 16}, {10, 9}}) {
                ym2149_write_register(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
            }
            ym2149_calc_output(samples.data(), 300);  // sound
            for (int reg : {8, 9, 10})
                ym2149_write_register(static_cast<uint8_t>(reg), 0);
            length = length * 7 % 3989 + 1;
            for (int piece : {length, length / 3, 1, 960}) {  // silence, over several calls
                ym2149_calc_output(samples.data(), piece);
                for (int reg : {6, 2, 11})  // periods changed in the silence
                    ym2149_write_register(static_cast<uint8_t>(reg),
                                          static_cast<uint8_t>(piece % 31 + shape));
            }
            if (shape % 4 == 3)
                ym2149_reset();  // the noise register runs on through it
            ym2149_write_register(9, 16);
            ym2149_write_register(10, 15);
            ym2149_calc_output(samples.data(), 500);  // sound again
            const auto* b = reinterpret_cast<const uint8_t*>(samples.data());
            out.insert(out.end(), b, b + 500 * sizeof(int16_t));
        }
        ym2149_skip_silence = true;
        return out;
    };
    const std::vector<uint8_t> slow = in_child([&run] { return run(false); });
    const std::vector<uint8_t> fast = run(true);
    ASSERT_EQ(slow.size(), fast.size());
    EXPECT_TRUE(slow == fast);
}

}  // namespace
