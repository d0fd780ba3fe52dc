// The YM2149: frequencies and periods measured from the samples it generates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/ym2149.h"

namespace {

constexpr uint32_t CLOCK = 1774080;  // the standard machines' chip clock
constexpr double RATE = 48000;

std::vector<int16_t> generate(size_t count)
{
    std::vector<int16_t> samples(count);
    ym2149_calc_output(samples.data(), static_cast<int>(count));
    return samples;
}

// Indices where the signal steps up (or down) from the sample before.
std::vector<size_t> steps(const std::vector<int16_t>& s, bool up)
{
    std::vector<size_t> at;
    for (size_t k = 1; k < s.size(); ++k)
        if (up ? s[k] > s[k - 1] : s[k] < s[k - 1])
            at.push_back(k);
    return at;
}

// Every distance between consecutive steps is within one sample of `expected`, and so is
// their mean (to a thousandth of the period).
void expect_period(const std::vector<size_t>& at, double expected)
{
    ASSERT_GE(at.size(), 3u);
    for (size_t k = 1; k < at.size(); ++k)
        ASSERT_NEAR(double(at[k] - at[k - 1]), expected, 1.0) << "at step " << k;
    double mean = double(at.back() - at.front()) / double(at.size() - 1);
    EXPECT_NEAR(mean, expected, std::max(0.001 * expected, 0.05));
}

class Ym2149 : public ::testing::Test {
protected:
    void SetUp() override { ym2149_init(CLOCK); }
    static void write(uint8_t reg, uint8_t value) { ym2149_write_register(reg, value); }
    static void set_tone_a(uint16_t period)
    {
        write(0, period & 0xFF);
        write(1, period >> 8);
    }
};

TEST_F(Ym2149, ToneFrequencyIsClockOverSixteenTimesThePeriod)
{
    for (uint16_t period : {50, 100, 284, 1000, 4095}) {
        SCOPED_TRACE(period);
        ym2149_reset();
        write(7, 0x3E);  // tone A only
        write(8, 15);
        set_tone_a(period);
        double samples_per_cycle = 16.0 * period * RATE / CLOCK;
        auto s = generate(static_cast<size_t>(samples_per_cycle * 30));
        for (int16_t v : s)
            ASSERT_TRUE(v == 0 || v == 7355) << v;
        expect_period(steps(s, true), samples_per_cycle);
    }
}

TEST_F(Ym2149, ZeroPeriodSoundsAsPeriodOneAndFineZeroKeepsTheCoarsePitch)
{
    // At a 48000 Hz chip clock period 1 is 3000 Hz: 16 samples, so the periods can be told apart.
    ym2149_init(48000);
    write(7, 0x3E);
    write(8, 15);
    struct Case {
        uint8_t fine, coarse;
        double samples;
    };
    // Fine 0 written while the coarse part is 0 must not leave a fine part of 1 behind.
    for (Case c : {Case{1, 0, 16}, Case{0, 0, 16}, Case{0, 1, 4096}, Case{2, 1, 4128}}) {
        SCOPED_TRACE(testing::Message() << int(c.coarse) << ":" << int(c.fine));
        write(0, 0);
        write(1, 0);
        write(0, c.fine);
        write(1, c.coarse);
        generate(8192);  // let the old period run out
        expect_period(steps(generate(size_t(c.samples * 8)), true), c.samples);
    }
}

TEST_F(Ym2149, ToneIsRightFromTheStartAfterALongRunWithPeriodZero)
{
    write(7, 0x3E);
    write(8, 15);
    generate(10 * 48000);  // ten seconds of power-on period 0
    set_tone_a(100);
    auto s = generate(2000);
    auto rising = steps(s, true);
    ASSERT_GE(rising.size(), 3u);
    EXPECT_LE(rising[0], 45u);  // the first cycle is at most one period away
    expect_period(rising, 16.0 * 100 * RATE / CLOCK);
}

TEST_F(Ym2149, NoiseShiftsClockOverEightTimesThePeriodTimesASecond)
{
    for (uint8_t period : {31, 20, 12}) {
        SCOPED_TRACE(int(period));
        ym2149_reset();
        write(7, 0x37);  // noise A only
        write(8, 15);
        write(6, period);
        double samples_per_shift = 8.0 * period * RATE / CLOCK;
        auto s = generate(200000);

        // A run of equal bits lasts a whole number of shifts: the shortest runs are one shift
        // long, and a shift-register sequence has two shifts a run on average.
        std::vector<size_t> changes;
        for (size_t k = 1; k < s.size(); ++k)
            if ((s[k] != 0) != (s[k - 1] != 0))
                changes.push_back(k);
        ASSERT_GT(changes.size(), 1000u);
        size_t shortest = s.size();
        for (size_t k = 1; k < changes.size(); ++k)
            shortest = std::min(shortest, changes[k] - changes[k - 1]);
        EXPECT_NEAR(double(shortest), samples_per_shift, 1.0);
        double mean_run = double(changes.back() - changes.front()) / double(changes.size() - 1);
        EXPECT_NEAR(mean_run / 2, samples_per_shift, 0.05 * samples_per_shift);
    }
}

TEST_F(Ym2149, EnvelopeRampLastsTwoHundredFiftySixPeriodsOverTheClock)
{
    for (uint16_t period : {10, 100, 1000, 20000}) {
        SCOPED_TRACE(period);
        ym2149_reset();
        write(7, 0x3F);  // constant 1 bits: the channel gives its amplitude
        write(8, 0x10);  // channel A follows the envelope
        write(11, period & 0xFF);
        write(12, period >> 8);
        write(13, 12);  // rising saw, repeated
        double samples_per_ramp = 256.0 * period * RATE / CLOCK;
        auto s = generate(static_cast<size_t>(samples_per_ramp * 5));
        EXPECT_EQ(*std::max_element(s.begin(), s.end()), 58842 >> 3);  // level 30 at most
        expect_period(steps(s, false), samples_per_ramp);
    }
}

TEST_F(Ym2149, TriangleEnvelopeTurnsAtTheTopAndTheBottom)
{
    write(7, 0x3F);
    write(8, 0x10);
    write(11, 100);
    write(12, 0);
    write(13, 14);
    const size_t ramp = static_cast<size_t>(std::lround(256.0 * 100 * RATE / CLOCK));
    auto s = generate(3 * ramp + 10);
    auto rising = [&](size_t from, size_t to) {
        return std::is_sorted(s.begin() + from, s.begin() + to);
    };
    auto falling = [&](size_t from, size_t to) {
        return std::is_sorted(s.begin() + from, s.begin() + to, std::greater<>());
    };
    EXPECT_TRUE(rising(0, ramp - 1));
    EXPECT_EQ(s[ramp + 1], 65535 >> 3);  // the falling ramp starts at level 31
    EXPECT_TRUE(falling(ramp + 1, 2 * ramp - 1));
    EXPECT_LE(s[2 * ramp + 1], 190 >> 3);  // and the next rising one near 0
    EXPECT_TRUE(rising(2 * ramp + 1, 3 * ramp - 1));
    EXPECT_GT(s[3 * ramp - 2], 50000 >> 3);
}

TEST_F(Ym2149, ShapeWriteOf255LeavesTheEnvelopeRunning)
{
    auto run = [](bool write_255) {
        ym2149_reset();
        write(7, 0x3F);
        write(8, 0x10);
        write(11, 50);
        write(12, 0);
        write(13, 10);
        auto s = generate(500);
        if (write_255)
            write(13, 255);
        auto rest = generate(1000);
        s.insert(s.end(), rest.begin(), rest.end());
        return s;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST_F(Ym2149, FixedVolumesAndTheEnvelopeTopGiveTheirLevels)
{
    write(7, 0x3F);
    for (uint8_t reg : {8, 9, 10})
        write(reg, 15);
    for (int16_t v : generate(100))
        ASSERT_EQ(v, 3 * 7355);

    // Register numbers above 15 select nothing: no volume changes.
    write(0x18, 0);
    write(0x1A, 0);
    for (int16_t v : generate(100))
        ASSERT_EQ(v, 3 * 7355);

    // Shape 13 climbs once and holds at the top level, 8191 a channel.
    write(8, 0x10);
    write(9, 0);
    write(10, 0);
    write(11, 1);
    write(12, 0);
    write(13, 13);
    auto s = generate(200);
    EXPECT_EQ(s.back(), 65535 >> 3);
    EXPECT_EQ(s[150], 65535 >> 3);
}

TEST_F(Ym2149, ResetSilencesAndEnablesEverything)
{
    write(7, 0x3F);
    write(8, 15);
    set_tone_a(100);
    ym2149_reset();
    for (int16_t v : generate(100))
        ASSERT_EQ(v, 0);  // volume 0
    write(8, 15);  // the mixer register is back to "all enabled": tone and noise gate channel A
    auto s = generate(5000);
    EXPECT_GT(std::count(s.begin(), s.end(), 0), 100);
    EXPECT_GT(std::count(s.begin(), s.end(), 7355), 100);
}

}  // namespace
