// The frame scheduler against a clock of the test's own: pacing, the speed report, presentation,
// an idle machine's waits, the event loop and the run states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

#include "bus/keyboard.h"
#include "bus/memory.h"
#include "clock_host.h"
#include "core/frame.h"
#include "core/machine.h"
#include "core/scheduler.h"
#include "media/tape_wav.h"
#include "media/wd1771.h"
#include "sound/sound.h"
#include "sound/ym2149.h"
#include "z80/z80.h"

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    ClockHost clock;

    void SetUp() override
    {
        host_install(&clock);
        machine_init();
        g_bActive = 1;
        g_bPaused = 0;
        g_bDebug = 0;
        g_bRecordingVideo = 0;
        g_Timer = 1;
        loop_continuous = 0;  // no budget carried over from the test before
        scheduler_init();
    }
    void TearDown() override
    {
        g_bRecordingVideo = 0;
        host_install(nullptr);
    }

    void use_entry(int entry)
    {
        active_machine_cfg = entry;
        machine_change_cfg(machine_cfg[entry], 1);
        scheduler_set_frame_rate();
        reset_frame_timing();
    }
    void turns(int n)
    {
        for (int k = 0; k < n; ++k) {
            screen_dirty = 1;  // a picture that changes every frame
            emulation_turn();
        }
    }
    // Turns until the n-th speed report; returns its title.
    std::string run_until_report(size_t n)
    {
        while (clock.titles.size() < n) {
            screen_dirty = 1;
            emulation_turn();
        }
        return clock.titles[n - 1];
    }
};

TEST_F(SchedulerTest, HundredFramesAt50HzTakeTwoSeconds)
{
    const int64_t period = 20 * ClockHost::MS;
    EXPECT_EQ(g_50HzFreq, period);
    turns(2);  // the emulation starts one frame ahead of the clock
    int64_t start = clock.now;
    for (int k = 0; k < 100; ++k) {
        turns(1);
        // Never more than one frame ahead of real time.
        EXPECT_LT(g_ElapsedTemp - g_50HzFreq - clock.now, g_50HzFreq);
    }
    EXPECT_NEAR(clock.now - start, 2 * ClockHost::RATE, period);
    EXPECT_GT(clock.sleeps, 0);
}

TEST_F(SchedulerTest, TheReportShowsTheClockThePercentageAndThePresentations)
{
    EXPECT_EQ(run_until_report(2), "Zelkor - 1.774 Mhz CPU at 100% (50 Hz video)");
    EXPECT_EQ(run_until_report(3), "Zelkor - 1.774 Mhz CPU at 100% (50 Hz video)");
    // Reports come every two seconds of the clock.
    EXPECT_NEAR(clock.now, 6 * ClockHost::RATE, 20 * ClockHost::MS);
}

TEST_F(SchedulerTest, TheSixtyHertzEntryReportsHundredPercentAt120FramesInTwoSeconds)
{
    use_entry(MACHINE_TRS80);
    EXPECT_EQ(run_until_report(2), "Zelkor - 1.774 Mhz CPU at 100% (60 Hz video)");
    EXPECT_EQ(g_50HzFreq, ClockHost::RATE / 60);
}

TEST_F(SchedulerTest, WithoutTheLimitNothingSleepsAndThePercentageRises)
{
    g_Timer = 0;
    clock.frame_cost = 5 * ClockHost::MS;  // a host four times as fast as the machine
    std::string title = run_until_report(2);
    EXPECT_EQ(clock.sleeps, 0);
    // 400 frames in two seconds; presentations stay at the display's 100 Hz.
    EXPECT_EQ(title, "Zelkor - 1.774 Mhz CPU at 400% (100 Hz video)");
}

TEST_F(SchedulerTest, ASlowDisplayIsPresentedToAtItsOwnRate)
{
    clock.refresh_hz = 30;
    scheduler_init();
    run_until_report(1);
    int presents = clock.presents;
    EXPECT_EQ(run_until_report(2), "Zelkor - 1.774 Mhz CPU at 100% (30 Hz video)");
    EXPECT_NEAR(clock.presents - presents, 60, 1);
}

TEST_F(SchedulerTest, NothingIsPresentedWhileThePictureStaysTheSame)
{
    turns(10);
    int presents = clock.presents;
    screen_dirty = 0;
    for (int k = 0; k < 10; ++k)
        emulation_turn();
    EXPECT_EQ(clock.presents, presents);
}

TEST_F(SchedulerTest, WhileRecordingEveryFrameIsPresentedAndRecorded)
{
    clock.refresh_hz = 30;
    scheduler_init();
    g_bRecordingVideo = 2;
    turns(100);
    EXPECT_EQ(clock.presents, 100);
    EXPECT_EQ(clock.recorded, 100);
}

TEST_F(SchedulerTest, BehindRealTimeTurnsCatchUpWithoutSleeping)
{
    turns(5);
    clock.now += 100 * ClockHost::MS;  // the host stalled for five frames
    int sleeps = clock.sleeps;
    turns(5);
    EXPECT_EQ(clock.sleeps, sleeps);
    turns(2);
    EXPECT_GT(clock.sleeps, sleeps);
}

TEST_F(SchedulerTest, SomeFramesRunAtOnceAndAreAllShown)
{
    screen_dirty = 0;
    uint64_t start = z80_state.t_states;
    do_some_frames(3);
    EXPECT_GE(z80_state.t_states - start, 3u * 35481);
    EXPECT_EQ(clock.presents, 3);
    EXPECT_EQ(clock.led_updates, 3);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_TRUE(clock.titles.empty());
    g_bDebug = 1;
    do_some_frames(1);
    EXPECT_EQ(clock.monitor_draws, 1);
    EXPECT_EQ(clock.presents, 3);
}

// --- An idle machine ---------------------------------------------------------------------------

// A pump whose waits pass on the test's clock, and end early when an event comes.
class WaitingEvents : public EventPump {
public:
    ClockHost& clock;
    int64_t event_at = -1;  // when an event arrives; -1: none
    int waits = 0;

    explicit WaitingEvents(ClockHost& c) : clock(c) {}

    void wait_and_dispatch() override {}
    bool dispatch_pending() override { return false; }
    bool quit_requested() override { return false; }
    void wait_until(int64_t ticks) override
    {
        ++waits;
        if (event_at >= clock.now && event_at < ticks) {
            clock.now = event_at;
            event_at = -1;
            return;
        }
        while (clock.now < ticks)
            clock.now += ClockHost::MS;
    }
};

// An audio device on the test's clock, as the SDL one plays: 48000 samples a second, handed to
// it in buffers of 2048 as each falls due and one buffer ahead; the position it reports is a
// buffer past what it took. Offsets count bytes of the stream from the start, not of the ring.
namespace device {
constexpr int64_t BUFFER_BYTES = 2048 * 2;
ClockHost* clock;
int64_t written_end;  // the end of what the mixer wrote

int64_t taken()
{
    return (clock->now * SOUND_SAMPLE_RATE / ClockHost::RATE / 2048 + 1) * BUFFER_BYTES;
}
int open(int) { return 1; }
void nothing() {}
void write(const int16_t*, uint32_t, uint32_t bytes) { written_end += bytes; }
uint32_t position() { return static_cast<uint32_t>((taken() + BUFFER_BYTES) % RING_BYTES); }
SoundDriver driver = {"clocked", open, nothing, write, nothing, nothing, nothing, position};
}  // namespace device

class IdleMachineTest : public SchedulerTest {
protected:
    WaitingEvents events{clock};

    void SetUp() override
    {
        SchedulerTest::SetUp();
        do_some_frames(100);  // the ROM is up and waits for a key (MEMORY SIZE?)
        ASSERT_TRUE(frame_was_idle());
        reset_frame_timing();
    }
    int wakes() const { return clock.sleeps + events.waits; }
};

TEST_F(IdleMachineTest, WaitingForAKeyTheLoopWakesOnceInFourFramesAndKeepsThePace)
{
    const int64_t frame = g_50HzFreq;
    for (int k = 0; k < 300; ++k) {
        emulation_turn(&events);
        EXPECT_LT(g_ElapsedTemp - frame - clock.now, frame) << "more than a frame ahead";
        // Three frames late at most: the next frame is due at g_ElapsedTemp - a frame.
        EXPECT_LE(clock.now - g_ElapsedTemp, frame + ClockHost::MS) << "more than three behind";
    }
    EXPECT_GT(events.waits, 60);
    EXPECT_LT(wakes(), 300 / 3);
    // Two reports (the third is due after the 301st turn); the first counts the two frames that
    // the emulation starts ahead with, as it does without waits.
    ASSERT_EQ(clock.titles.size(), 2u);
    EXPECT_EQ(clock.titles[0], "Zelkor - 1.774 Mhz CPU at 102% (50 Hz video)");
    EXPECT_EQ(clock.titles[1], "Zelkor - 1.774 Mhz CPU at 100% (50 Hz video)");
}

TEST_F(IdleMachineTest, TheSoundDeviceIsNeverShortOfTheFramesRunLate)
{
    device::clock = &clock;
    sound_register_driver(&device::driver);
    sound_reset();  // writing goes on a little ahead of the device
    device::written_end = device::taken() + (sb_pos + RING_BYTES - device::taken() % RING_BYTES) %
                                                RING_BYTES;
    int64_t least = INT64_MAX;
    for (int k = 0; k < 1500; ++k) {
        // Before a frame, after the wait: the device has taken the most it can have.
        least = std::min(least, device::written_end - device::taken());
        emulation_turn(&events);
    }
    sound_register_driver(&null_driver);
    EXPECT_GT(events.waits, 300);
    EXPECT_GT(least, 0) << "the device took what the mixer had not written yet";
}

TEST_F(IdleMachineTest, TheSpeedReportCountsAsEverWhileTheMachineGoesIdleAndBusy)
{
    // Stretches of a changing picture and of an idle machine, of lengths that end at every
    // place of the waits' four frames and of the reports' hundred.
    for (int k = 0; clock.titles.size() < 12; ++k) {
        if (k % 37 < 9)
            screen_dirty = 1;
        emulation_turn(&events);
    }
    EXPECT_GT(events.waits, 100);
    for (size_t n = 1; n < clock.titles.size(); ++n)
        EXPECT_EQ(clock.titles[n], "Zelkor - 1.774 Mhz CPU at 100% (50 Hz video)") << n;
}

TEST_F(IdleMachineTest, AnEventEndsTheWaitAndTheFramesOwedRunAtOnce)
{
    for (int k = 0; k < 10; ++k)
        emulation_turn(&events);
    const int64_t frame = g_50HzFreq;
    while (g_ElapsedTemp - clock.now < frame)
        emulation_turn(&events);  // up to a turn that ends a frame ahead: the next one waits
    // Its wait begins where the lead would end and lasts three frames more; an event 50 ms after
    // that point comes when the next two frames are due, and the one after them not yet.
    const int waits = events.waits;
    events.event_at = g_ElapsedTemp - frame + 1 + 50 * ClockHost::MS;
    emulation_turn(&events);
    ASSERT_EQ(events.waits, waits + 1);
    ASSERT_EQ(events.event_at, -1) << "the event did not come during the wait";
    const int64_t woken = clock.now;
    const int wakes_then = wakes();
    emulation_turn(&events);
    emulation_turn(&events);
    EXPECT_EQ(clock.now, woken);  // the two frames that were due ran without a wait
    EXPECT_EQ(wakes(), wakes_then);
    emulation_turn(&events);
    EXPECT_GT(wakes(), wakes_then);  // caught up: the next one waits again
}

TEST_F(IdleMachineTest, AnythingSeenOrHeardKeepsAWakeUpForEveryFrame)
{
    struct Case {
        const char* what;
        std::function<void()> start, stop;
    };
    const Case cases[] = {
        {"the picture changes", [] { screen_dirty = 1; }, [] {}},
        {"a key is held", [] { keyboard_host_key_event(HostKey::LeftShift, 0, true); },
         [] { keyboard_host_key_event(HostKey::LeftShift, 0, false); }},
        {"a drive's motor runs", [] { wd1771_device_select(1); }, [] { wd1771_device_select(0); }},
        {"the tape moves", [] { tape_set_motor(1, z80_state.t_states); },
         [] { tape_set_motor(0, z80_state.t_states); }},
        {"the YM2149 sounds", [] { ym2149_write_register(8, 15); }, [] { ym2149_reset(); }},
        {"a video is recorded", [] { g_bRecordingVideo = 2; }, [] { g_bRecordingVideo = 0; }},
    };
    for (const Case& c : cases) {
        const int waits = events.waits, sleeps = clock.sleeps;
        for (int k = 0; k < 20; ++k) {
            c.start();
            emulation_turn(&events);
        }
        c.stop();
        EXPECT_EQ(events.waits, waits) << c.what;
        // A sleep a turn, but for the frames still owed from the wait before.
        EXPECT_GE(clock.sleeps, sleeps + 17) << c.what;
        for (int k = 0; k < 10; ++k)
            emulation_turn(&events);
        EXPECT_GT(events.waits, waits) << c.what << ": no idle wait afterwards";
    }
}

// --- The event loop ---------------------------------------------------------------------------

// Events scripted by the number of turns emulated before them.
class ScriptedEvents : public EventPump {
public:
    ClockHost& clock;
    std::map<int, std::function<void()>> at_turn;  // an event handled before that turn
    std::function<void()> while_waiting;           // an event that ends a wait
    int quit_after = 0;
    int turns_seen = 0, waits = 0;

    explicit ScriptedEvents(ClockHost& c) : clock(c) {}

    void wait_and_dispatch() override
    {
        ++waits;
        if (while_waiting)
            while_waiting();
    }
    bool dispatch_pending() override
    {
        turns_seen = clock.led_updates;
        auto it = at_turn.find(turns_seen);
        if (it == at_turn.end())
            return false;
        auto event = it->second;
        at_turn.erase(it);
        event();
        return true;
    }
    bool quit_requested() override { return clock.led_updates >= quit_after || waits > 5; }
};

TEST_F(SchedulerTest, TimeSpentInADialogIsNotCaughtUp)
{
    ScriptedEvents events(clock);
    events.quit_after = 200;
    int64_t closed_at = 0;
    int turns_at_close = 0;
    events.at_turn[50] = [&] {
        clock.now += 10 * ClockHost::RATE;  // a modal dialog open for ten seconds
        reset_frame_timing();                // as every command ends
        closed_at = clock.now;
        turns_at_close = clock.led_updates;
    };
    emu_message_loop(events);
    // The 150 turns after the dialog took their three seconds (less the frame the emulation may
    // run ahead), instead of running the ten seconds' backlog at once.
    EXPECT_EQ(clock.led_updates - turns_at_close, 150);
    EXPECT_NEAR(clock.now - closed_at, 3 * ClockHost::RATE, 40 * ClockHost::MS);
}

TEST_F(SchedulerTest, WhileSuspendedTheLoopWaitsAndRestartsThePacing)
{
    ScriptedEvents events(clock);
    events.quit_after = 100;
    events.at_turn[20] = [] { emu_set_app_active(0); };
    events.while_waiting = [&] {
        clock.now += 10 * ClockHost::RATE;  // ten seconds in another program
        emu_set_app_active(1);
    };
    int64_t resumed_at = 0;
    events.at_turn[21] = [&] { resumed_at = clock.now; };
    emu_message_loop(events);
    EXPECT_EQ(events.waits, 1);
    EXPECT_NEAR(clock.now - resumed_at, 79 * 20 * ClockHost::MS, 20 * ClockHost::MS);
}

TEST_F(SchedulerTest, ABreakpointEntersTheMonitorAndTheLoopThenWaits)
{
    do_some_frames(50);  // the ROM is up and polling the keyboard
    z80_cpu_set_breakpoint(z80_state.pc);
    int leds = clock.led_updates;
    clock.titles.clear();
    screen_dirty = 1;

    ScriptedEvents events(clock);
    events.quit_after = 1000;
    emu_message_loop(events);  // ends after the waits it allows

    EXPECT_EQ(clock.led_updates, leds + 1);  // the stopped frame still ran to its end
    EXPECT_EQ(g_bDebug, 1);
    EXPECT_EQ(g_bActive, 0);
    EXPECT_EQ(screen_dirty, 0);
    EXPECT_EQ(z80_state.breakpoint_reached, 0);
    EXPECT_GE(clock.monitor_draws, 1);
    ASSERT_FALSE(clock.titles.empty());
    EXPECT_EQ(clock.titles[0], "Zelkor - (Breakpoint)");
    EXPECT_GT(events.waits, 0);
}

// --- Run states ---------------------------------------------------------------------------------

TEST_F(SchedulerTest, PauseMonitorAndActivation)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        int active, paused, debug;
        const char* title;  // "" when the title does not change
    };
    const Step steps[] = {
        {"pause", emu_toggle_pause, 0, 1, 0, "Zelkor - (Suspended)"},
        {"activate while paused", [] { emu_set_app_active(1); }, 0, 1, 0, ""},
        {"resume", emu_toggle_pause, 1, 0, 0, "Zelkor - (Restarting)"},
        {"deactivate", [] { emu_set_app_active(0); }, 0, 0, 0, "Zelkor - (Suspended)"},
        {"activate", [] { emu_set_app_active(1); }, 1, 0, 0, ""},
        {"deactivate, running in the background",
         [] {
             g_RunInBackground = 1;
             emu_set_app_active(0);
             g_RunInBackground = 0;
         },
         1, 0, 0, ""},
        {"monitor", emu_toggle_monitor, 0, 0, 1, "Zelkor - (Monitor)"},
        {"activate in the monitor", [] { emu_set_app_active(1); }, 0, 0, 1, ""},
        {"pause in the monitor", emu_toggle_pause, 0, 1, 1, ""},
        {"leave the monitor paused", emu_toggle_monitor, 0, 1, 0, "Zelkor - (Suspended)"},
        {"resume", emu_toggle_pause, 1, 0, 0, "Zelkor - (Restarting)"},
        {"monitor", emu_toggle_monitor, 0, 0, 1, "Zelkor - (Monitor)"},
        {"leave the monitor", emu_toggle_monitor, 1, 0, 0, "Zelkor - (Restarting)"},
    };
    for (const Step& s : steps) {
        clock.titles.clear();
        s.act();
        EXPECT_EQ(g_bActive, s.active) << s.what;
        EXPECT_EQ(g_bPaused, s.paused) << s.what;
        EXPECT_EQ(g_bDebug, s.debug) << s.what;
        EXPECT_EQ(clock.titles.empty() ? "" : clock.titles.back(), s.title) << s.what;
    }
}

TEST_F(SchedulerTest, TheMonitorIsDrawnOnEntryAndTheScreenRedrawnOnLeaving)
{
    screen_dirty = 1;
    emu_toggle_monitor();
    EXPECT_EQ(clock.monitor_draws, 1);
    EXPECT_EQ(screen_dirty, 0);
    emu_toggle_monitor();
    EXPECT_EQ(screen_dirty, 1);
}

}  // namespace
