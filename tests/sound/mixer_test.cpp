// The mixer against two test sources and a driver that records what it is given.

#include <gtest/gtest.h>

#include <vector>

#include "sound/sound.h"
#include "z80/z80.h"

namespace {

// --- Test sources: the first records where it was asked to write and numbers its samples, so a
// fragment shows which of them it holds; the second adds a constant.

struct Request {
    long offset;  // index in the fragment buffer
    int count;
};

std::vector<Request> requests;
int16_t next_sample_number;
int16_t first_value = -1;  // -1: number the samples; otherwise this constant
int16_t second_value;
std::vector<const char*> resets;

void first_calc(int16_t* buffer, int count)
{
    requests.push_back({buffer - sound_get_buffer_ptr(), count});
    for (int k = 0; k < count; ++k)
        buffer[k] = first_value < 0 ? next_sample_number++ : first_value;
}

void second_calc(int16_t* buffer, int count)
{
    for (int k = 0; k < count; ++k)
        buffer[k] = second_value;
}

void first_reset() { resets.push_back("first"); }
void second_reset() { resets.push_back("second"); }

SoundSource first = {"first", nullptr, first_calc, first_reset};
SoundSource second = {"second", nullptr, second_calc, second_reset};

// --- The recording driver.

struct Write {
    uint32_t offset;
    uint32_t bytes;
    std::vector<int16_t> samples;
};

std::vector<Write> writes;
std::vector<const char*> driver_calls;
uint32_t device_position = SOUND_POSITION_UNKNOWN;

int rec_init(int) { driver_calls.push_back("init"); return 1; }
void rec_close() { driver_calls.push_back("close"); }
void rec_reset() { driver_calls.push_back("reset"); }
void rec_pause() { driver_calls.push_back("pause"); }
void rec_resume() { driver_calls.push_back("resume"); }
uint32_t rec_position() { return device_position; }
void rec_write(const int16_t* data, uint32_t offset, uint32_t bytes)
{
    writes.push_back({offset, bytes, std::vector<int16_t>(data, data + bytes / 2)});
}

SoundDriver recorder = {"recorder", rec_init,  rec_close,  rec_write,
                        rec_reset,  rec_pause, rec_resume, rec_position};

// T-states of one mixer second at the standard clock: 113 cycles a line, 15600 lines.
constexpr uint64_t CYCLES_PER_LINE = 113;
constexpr uint64_t MIXER_SECOND = CYCLES_PER_LINE * 15600;

class Mixer : public ::testing::Test {
protected:
    uint64_t now = 0;

    void SetUp() override
    {
        z80_state.clock_div_15625 = CYCLES_PER_LINE;
        now = 0;
        sound_add_source(&first);
        sound_add_source(&second);
        sound_register_driver(&recorder);
        sb_pos = 0;
        sound_update_pos = 0;
        last_cycle_count = 0;
        paused = 0;
        g_bRecordingVideo = 0;
        set_lead_history(5);
        first_value = -1;
        second_value = 0;
        next_sample_number = 0;
        device_position = SOUND_POSITION_UNKNOWN;
        clear_records();
    }

    static void set_lead_history(int32_t fragments)
    {
        for (int32_t& l : lead)
            l = fragments;
        leadPosition = 0;
    }

    static void clear_records()
    {
        requests.clear();
        writes.clear();
        driver_calls.clear();
        resets.clear();
    }

    // Advances the clock by the T-states of `samples` whole samples and updates the mixer.
    void feed(uint32_t samples)
    {
        now += samples * MIXER_SECOND / SOUND_SAMPLE_RATE;
        sound_update(now);
    }

    // The device position that makes the mixer measure a lead of `fragments` at sb_pos 0.
    static uint32_t position_for_lead(int32_t fragments)
    {
        return (RING_BYTES - fragments * FRAGMENT_BYTES) % RING_BYTES;
    }
};

TEST_F(Mixer, TurnsCyclesIntoSamplesRoundingToTheNearest)
{
    // One frame of the standard clock (1774080 / 50 T-states) is 966 samples.
    sound_update(35481);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].count, 960);
    EXPECT_EQ(requests[1].count, 6);
    EXPECT_EQ(sound_update_pos, 6u);
    EXPECT_EQ(last_cycle_count, 35481u);

    struct Case {
        uint64_t elapsed;
        uint32_t samples;
    };
    // Half a sample is 18.36 T-states.
    for (Case c : {Case{18, 0}, Case{19, 1}, Case{36, 1}, Case{56, 2}, Case{1000, 27}}) {
        SCOPED_TRACE(c.elapsed);
        sound_update_pos = 0;
        last_cycle_count = 0;
        sound_update(c.elapsed);
        EXPECT_EQ(sound_update_pos, c.samples);
    }
}

TEST_F(Mixer, CyclesShortOfHalfASampleCountTowardTheNextCall)
{
    sound_update(10);
    sound_update(18);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(last_cycle_count, 0u);
    sound_update(37);  // 37 T-states since the last samples: one sample
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].count, 1);
    EXPECT_EQ(last_cycle_count, 37u);
}

TEST_F(Mixer, CompletesFragmentsAndCarriesTheRest)
{
    struct Case {
        uint32_t fill;   // samples already in the fragment
        uint32_t count;  // samples of the update
        std::vector<Request> expected;
        size_t fragments_sent;
        uint32_t fill_after;
    };
    const Case cases[] = {
        {100, 859, {{100, 859}}, 0, 959},
        {950, 20, {{950, 10}, {0, 10}}, 1, 10},
        {0, 960, {{0, 960}}, 1, 0},
        // 1925 samples: the fragment is completed with one, the last five start the next one,
        // and the 960 between them are never produced.
        {959, 966, {{959, 1}, {0, 5}}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " + " << c.count);
        SetUp();
        if (c.fill)
            feed(c.fill);
        clear_records();
        int16_t first_number = next_sample_number;
        feed(c.count);

        ASSERT_EQ(requests.size(), c.expected.size());
        for (size_t k = 0; k < requests.size(); ++k) {
            EXPECT_EQ(requests[k].offset, c.expected[k].offset);
            EXPECT_EQ(requests[k].count, c.expected[k].count);
        }
        ASSERT_EQ(writes.size(), c.fragments_sent);
        EXPECT_EQ(sound_update_pos, c.fill_after);
        if (c.fragments_sent) {
            EXPECT_EQ(writes[0].offset, 0u);
            EXPECT_EQ(writes[0].bytes, FRAGMENT_BYTES);
            EXPECT_EQ(sb_pos, FRAGMENT_BYTES);
            // The fragment holds samples 0 .. 959 in order, the first update's and this one's.
            for (int k = 0; k < 960; ++k)
                ASSERT_EQ(writes[0].samples[k], k);
            // The next fragment goes on with the samples produced right after them.
            if (c.fill_after) {
                EXPECT_EQ(sound_get_buffer_ptr()[0], first_number + (960 - int(c.fill)));
            }
        }
    }
}

TEST_F(Mixer, RingOffsetsWrapAfterFiftyFragments)
{
    for (int k = 0; k < 51; ++k)
        feed(FRAGMENT_SAMPLES);
    ASSERT_EQ(writes.size(), 51u);
    for (uint32_t k = 0; k < 50; ++k)
        EXPECT_EQ(writes[k].offset, k * FRAGMENT_BYTES);
    EXPECT_EQ(writes[50].offset, 0u);
    EXPECT_EQ(sb_pos, FRAGMENT_BYTES);
}

TEST_F(Mixer, MeasuresTheLeadInWholeFragmentsAroundTheRing)
{
    struct Case {
        uint32_t position;
        int32_t lead;
    };
    // With sb_pos 0: 76800 is 19200 bytes behind us, 1920 and 1000 are ahead; half a ring
    // away counts as ahead.
    for (Case c : {Case{76800, 10}, Case{1920, -1}, Case{1000, 0}, Case{48000, -25},
                   Case{48001, 24}, Case{0, 0}}) {
        SCOPED_TRACE(c.position);
        SetUp();
        g_bRecordingVideo = 1;  // the history is then kept as measured
        device_position = c.position;
        feed(FRAGMENT_SAMPLES);
        EXPECT_EQ(lead[0], c.lead);
        EXPECT_EQ(leadPosition, 1);
    }
}

TEST_F(Mixer, HoldsBackWhenTheLeadIsLongAndAddsAFragmentWhenShort)
{
    // Fourteen leads of 7 average 7: all entries drop to 6 and the one fragment is sent.
    set_lead_history(7);
    device_position = position_for_lead(7);
    feed(FRAGMENT_SAMPLES + 10);
    EXPECT_EQ(next_fragment_count, 0);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(sound_update_pos, 10u);
    for (int32_t l : lead)
        EXPECT_EQ(l, 6);

    // The history now averages 6: one more measurement of 7 keeps it (85 / 14 = 6), one fragment.
    sb_pos = 0;
    feed(FRAGMENT_SAMPLES);
    EXPECT_EQ(next_fragment_count, 1);
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_EQ(lead[1], 7);

    // Fourteen leads of 2: all entries rise to 3, two fragments go back to back, and the samples
    // past the completed fragment are not produced: the new fragment starts empty.
    SetUp();
    set_lead_history(2);
    device_position = position_for_lead(2);
    feed(FRAGMENT_SAMPLES + 300);
    EXPECT_EQ(next_fragment_count, 2);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].offset, 0u);
    EXPECT_EQ(writes[1].offset, FRAGMENT_BYTES);
    EXPECT_EQ(writes[1].samples[0], 960);  // the extra fragment is freshly produced
    EXPECT_EQ(sound_update_pos, 0u);
    EXPECT_EQ(sb_pos, 2 * FRAGMENT_BYTES);
    for (int32_t l : lead)
        EXPECT_EQ(l, 3);
}

TEST_F(Mixer, SendsOneFragmentWhenTheLeadCannotOrMustNotBeFollowed)
{
    struct Case {
        const char* why;
        uint32_t position;
        int32_t recording;
        int32_t paused_flag;
        int32_t history_after;  // entry 0 afterwards
        int32_t lead_position_after;
    };
    // A short history (2) would ask for an extra fragment in every case.
    const Case cases[] = {
        {"recording video", position_for_lead(2), 1, 0, 2, 1},
        {"position unknown", SOUND_POSITION_UNKNOWN, 0, 0, 2, 0},
        {"paused", position_for_lead(2), 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        set_lead_history(2);
        device_position = c.position;
        g_bRecordingVideo = c.recording;
        paused = c.paused_flag;
        feed(FRAGMENT_SAMPLES + 10);
        EXPECT_EQ(writes.size(), 1u);
        EXPECT_EQ(sound_update_pos, 10u);
        EXPECT_EQ(lead[0], c.history_after);
        EXPECT_EQ(lead[1], 2);
        EXPECT_EQ(leadPosition, c.lead_position_after);
    }
}

TEST_F(Mixer, AddsSourcesWithSixteenBitWrapAround)
{
    first_value = 30000;
    second_value = 10000;
    feed(FRAGMENT_SAMPLES);
    ASSERT_EQ(writes.size(), 1u);
    for (int16_t s : writes[0].samples)
        ASSERT_EQ(s, static_cast<int16_t>(40000 - 65536));

    // A source added again stays once in the list: the sum does not change.
    sound_add_source(&second);
    sound_add_source(&first);
    feed(FRAGMENT_SAMPLES);
    EXPECT_EQ(writes.back().samples[0], static_cast<int16_t>(40000 - 65536));
}

TEST_F(Mixer, ResetRestartsTheFragmentAndKeepsTimeAndHistory)
{
    feed(FRAGMENT_SAMPLES * 3 + 200);
    lead[4] = 9;
    uint64_t cycles = last_cycle_count;
    clear_records();
    sound_reset();
    EXPECT_EQ(driver_calls, std::vector<const char*>{"reset"});
    EXPECT_EQ(resets, (std::vector<const char*>{"first", "second"}));
    EXPECT_EQ(sb_pos, 0u);
    EXPECT_EQ(sound_update_pos, 0u);
    EXPECT_EQ(last_cycle_count, cycles);
    EXPECT_EQ(lead[4], 9);
}

TEST_F(Mixer, SwitchingAndPausingReachTheDriver)
{
    sb_pos = 5 * FRAGMENT_BYTES;
    sound_init();
    EXPECT_EQ(sb_pos, 0u);
    sound_pause();
    EXPECT_EQ(paused, 1);
    sound_resume();
    EXPECT_EQ(paused, 0);
    sound_close();
    EXPECT_EQ(driver_calls,
              (std::vector<const char*>{"init", "reset", "pause", "resume", "close"}));

    // A new driver closes the old one; the mixer keeps handing fragments to the current one.
    clear_records();
    sound_register_driver(&null_driver);
    EXPECT_EQ(driver_calls, std::vector<const char*>{"close"});
    feed(FRAGMENT_SAMPLES);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(sb_pos, FRAGMENT_BYTES);
    // The silent driver reports position 0 and takes no part in anything else.
    EXPECT_EQ(null_driver.get_current_position(), 0u);
    EXPECT_EQ(null_driver.init(SOUND_SAMPLE_RATE), 0);
}

}  // namespace
