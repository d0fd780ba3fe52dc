#include "sound/ym2149.h"

#include <algorithm>
#include <array>

#include "sound/sound.h"
#include "z80/z80.h"

SoundSource ym2149 = {"YM2149", nullptr, ym2149_calc_output, ym2149_reset};

namespace {

// The 32 steps of the chip's logarithmic volume curve; a fixed volume v uses step 2v.
constexpr uint16_t amplitude[32] = {
    0,     0,     190,   286,   375,   470,   560,   664,   866,   1130,  1515,
    1803,  2253,  2848,  3351,  3862,  4844,  6058,  7290,  8559,  10474, 12878,
    15297, 17787, 21500, 26172, 30866, 35676, 42664, 50986, 58842, 65535};

// Tone and noise periods are held in counter units of 1/256 of a register step, so that one
// output sample advances their counters by a whole number (clock x 32 / 48000) with little
// rounding.
constexpr uint32_t STEP_UNITS = 256;
// The envelope counts clock ticks in units of 1/48000 tick, so that a sample advances it by the
// clock exactly: a ramp of 256 ticks per period step lasts its time to the sample even when it
// runs for seconds. A zero envelope period runs at twice the speed of period 1.
constexpr uint64_t ENVELOPE_STEP_UNITS = uint64_t{256} * SOUND_SAMPLE_RATE;
constexpr uint64_t ZERO_ENVELOPE_PERIOD = ENVELOPE_STEP_UNITS / 2;

struct Ay {
    uint16_t tone_register[3];  // the 12-bit period as written (fine and coarse)
    uint32_t period[3];         // tone_register x 256, a written 0 as 1; 0 only after reset
    uint8_t volume[3];
    uint8_t use_envelope[3];
    uint32_t counter[3];
    uint8_t output[3];
    uint32_t noise_period;
    uint32_t noise_counter;
    uint8_t noise_output;
    uint8_t enable_mask;  // bits 0-2 tone A-C, bits 3-5 noise A-C; 1 = enabled
    uint64_t envelope_period;  // register period x ENVELOPE_STEP_UNITS
    uint8_t envelope_shape;
    uint64_t envelope_counter;
    int32_t envelope_direction;  // +1 rising, -1 falling, 0 holding
    int32_t envelope_base;       // level at the start of the ramp: 0 or 31
    uint8_t registers[16];
};

Ay ay;
uint32_t shift_reg = 1;  // the 17-bit noise register; runs on across resets
uint32_t cycles_per_sample;
uint64_t envelopecycles_per_sample;  // in envelope counter units

// Brings a counter that a short period let run past it back below the period. A period shorter
// than one sample's step still toggles once per sample, but a longer period written later then
// starts at once instead of waiting for a grown counter to drain.
template <typename Counter>
void keep_below(Counter& counter, Counter period)
{
    if (counter >= period)
        counter = period ? counter % period : 0;
}

void set_tone_period(int ch)
{
    ay.period[ch] = ay.tone_register[ch] ? ay.tone_register[ch] * STEP_UNITS : STEP_UNITS;
}

void set_envelope_period(uint32_t register_period)
{
    ay.envelope_period =
        register_period ? register_period * ENVELOPE_STEP_UNITS : ZERO_ENVELOPE_PERIOD;
}

void set_envelope_shape(uint8_t shape)
{
    ay.envelope_shape = shape & 15;
    bool attack = shape & 4;
    ay.envelope_direction = attack ? 1 : -1;
    ay.envelope_base = attack ? 0 : 31;
    ay.envelope_counter %= ENVELOPE_STEP_UNITS;  // the ramp starts again
}

// What the envelope does when a ramp has run its period.
void end_of_ramp()
{
    switch (ay.envelope_shape) {
    case 8:  // falling saw
        ay.envelope_direction = -1;
        ay.envelope_base = 31;
        break;
    case 10:  // triangles
    case 14:
        ay.envelope_direction = -ay.envelope_direction;
        ay.envelope_base = 31 - ay.envelope_base;
        break;
    case 11:  // hold at the top
    case 13:
        ay.envelope_direction = 0;
        ay.envelope_base = 31;
        break;
    case 12:  // rising saw
        ay.envelope_direction = 1;
        break;
    default:  // one ramp, then silence
        ay.envelope_direction = 0;
        ay.envelope_base = 0;
        break;
    }
}

int envelope_step()
{
    ay.envelope_counter += envelopecycles_per_sample;
    if (ay.envelope_counter >= ay.envelope_period) {
        ay.envelope_counter -= ay.envelope_period;
        end_of_ramp();
        keep_below(ay.envelope_counter, ay.envelope_period);
    }
    int64_t ramp = ay.envelope_direction * 31 * static_cast<int64_t>(ay.envelope_counter) /
                   static_cast<int64_t>(ay.envelope_period);
    return static_cast<int>(ramp + ay.envelope_base);
}

// One shift of the 17-bit noise register: bit 0 XOR bit 2 comes in at the top.
constexpr uint32_t shifted_noise(uint32_t reg)
{
    return ((((reg ^ (reg >> 2)) & 1) << 16) | (reg >> 1)) & 0x1FFFF;
}

void shift_noise_once() { shift_reg = shifted_noise(shift_reg); }

void noise_step()
{
    ay.noise_counter += cycles_per_sample;
    while (ay.noise_counter >= ay.noise_period) {
        ay.noise_counter -= ay.noise_period;
        shift_noise_once();
        ay.noise_output = shift_reg & 1;
    }
}

// --- Silent stretches ---------------------------------------------------------------------------
// While no channel has a volume and none follows the envelope, every sample is 0 whatever the
// counters do. The counters still run on (the next sound starts where they are), so a silent
// stretch advances them by its whole length at once, to the same values sample by sample would.

bool silent()
{
    for (int ch = 0; ch < 3; ++ch)
        if (ay.volume[ch] != 0 || ay.use_envelope[ch])
            return false;
    return true;
}

// A counter that advances by `step` a sample and wraps at `period` once a sample, then is
// brought below it: how many times it wraps in `count` samples, and where it ends. A counter at
// or above its period (a shorter period was just written) takes the first sample on its own.
template <typename Counter>
uint64_t advance_wrapping(Counter& counter, Counter period, uint64_t step, uint64_t count)
{
    uint64_t wraps = 0;
    if (count > 0 && counter >= period) {
        counter = static_cast<Counter>(counter + step - period);
        keep_below(counter, period);
        wraps = 1;
        --count;
    }
    if (count == 0)
        return wraps;
    if (period == 0) {  // after a reset: the output turns every sample, the counter stays 0
        counter = 0;
        return wraps + count;
    }
    const uint64_t total = counter + step * count;
    counter = static_cast<Counter>(total % period);
    // A step of a period or more wraps exactly once a sample (the rest is dropped).
    return wraps + (step >= period ? count : total / period);
}

// The noise register's shift is linear over the two-element field: a run of n shifts is the
// n-th power of its 17 x 17 bit matrix. noise_jumps[k] is the matrix of 2^k shifts, stored as
// the images of the 17 single bits, so a run of any length costs one product per set bit of n.
using NoiseJump = std::array<uint32_t, 17>;

constexpr uint32_t apply_jump(const NoiseJump& jump, uint32_t reg)
{
    uint32_t result = 0;
    // Without branches: the register's bits are noise, which a branch predictor cannot learn.
    for (int bit = 0; bit < 17; ++bit)
        result ^= jump[bit] & (0 - ((reg >> bit) & 1));
    return result;
}

constexpr std::array<NoiseJump, 64> make_noise_jumps()
{
    std::array<NoiseJump, 64> jumps{};
    for (int bit = 0; bit < 17; ++bit)
        jumps[0][bit] = shifted_noise(uint32_t{1} << bit);
    for (int k = 1; k < 64; ++k)
        for (int bit = 0; bit < 17; ++bit)
            jumps[k][bit] = apply_jump(jumps[k - 1], jumps[k - 1][bit]);
    return jumps;
}

constexpr std::array<NoiseJump, 64> noise_jumps = make_noise_jumps();

// The noise register shifted `count` times.
void shift_noise(uint64_t count)
{
    for (int k = 0; count != 0; ++k, count >>= 1)
        if (count & 1)
            shift_reg = apply_jump(noise_jumps[k], shift_reg);
}

void skip_silence(uint64_t n)
{
    // The envelope: a ramp end rule applied once settles every shape but the triangles, which
    // turn back with every end: an even number of ends leaves them where they were.
    const uint64_t ramp_ends =
        advance_wrapping(ay.envelope_counter, ay.envelope_period, envelopecycles_per_sample, n);
    for (uint64_t k = ramp_ends == 0 ? 0 : 2 - ramp_ends % 2; k > 0; --k)
        end_of_ramp();

    // The noise counter wraps as often as it reaches its period (the period is never 0).
    const uint64_t noise_total = ay.noise_counter + uint64_t{cycles_per_sample} * n;
    const uint64_t shifts = noise_total / ay.noise_period;
    ay.noise_counter = static_cast<uint32_t>(noise_total % ay.noise_period);
    if (shifts > 0) {
        shift_noise(shifts);
        ay.noise_output = shift_reg & 1;
    }

    for (int ch = 0; ch < 3; ++ch)
        if (advance_wrapping(ay.counter[ch], ay.period[ch], cycles_per_sample, n) % 2)
            ay.output[ch] ^= 1;
}

// Silent samples whose advance of the counters is still owed: a silence is advanced in one go
// when it ends (a sound, a register written, a reset) instead of once a frame.
uint64_t silence_owed;

void pay_silence()
{
    if (silence_owed == 0)
        return;
    skip_silence(silence_owed);
    silence_owed = 0;
}

}  // namespace

bool ym2149_skip_silence = true;

void ym2149_init(uint32_t clock_hz)
{
    pay_silence();  // at the clock it was owed at
    uint64_t clk = clock_hz;
    cycles_per_sample =
        static_cast<uint32_t>((clk * 32 + SOUND_SAMPLE_RATE / 2) / SOUND_SAMPLE_RATE);
    envelopecycles_per_sample = clk;
    sound_add_source(&ym2149);  // once: the mixer keeps a source it already has
    ym2149_reset();
}

void ym2149_reset()
{
    pay_silence();  // the noise register runs on across a reset
    for (int ch = 0; ch < 3; ++ch) {
        ay.tone_register[ch] = 0;
        ay.period[ch] = 0;
        ay.volume[ch] = 0;
        ay.use_envelope[ch] = 0;
        ay.counter[ch] = 0;
        ay.output[ch] = 0;
    }
    ay.noise_period = STEP_UNITS;
    ay.noise_counter = STEP_UNITS;
    ay.noise_output = 0;
    ay.enable_mask = 63;
    ay.envelope_period = ENVELOPE_STEP_UNITS;
    ay.envelope_counter = 0;
    ay.envelope_direction = 0;
    ay.envelope_base = 0;
}

void ym2149_write_register(uint8_t reg, uint8_t value)
{
    sound_update(z80_state.t_states);
    pay_silence();
    if (reg > 15) {
        // An address above 15 does not select the chip: no sound changes.
        ay.registers[reg & 15] = value;
        return;
    }
    int ch = reg / 2;
    auto envelope_register = static_cast<uint32_t>(ay.envelope_period / ENVELOPE_STEP_UNITS);
    switch (reg) {
    case 0:
    case 2:
    case 4:
        ay.tone_register[ch] = static_cast<uint16_t>((ay.tone_register[ch] & 0xF00) | value);
        set_tone_period(ch);
        break;
    case 1:
    case 3:
    case 5:
        ay.tone_register[ch] =
            static_cast<uint16_t>(((value & 15) << 8) | (ay.tone_register[ch] & 0xFF));
        set_tone_period(ch);
        break;
    case 6:
        ay.noise_period = (value & 31) ? (value & 31) * STEP_UNITS : STEP_UNITS;
        break;
    case 7:
        ay.enable_mask = ~value & 63;
        break;
    case 8:
    case 9:
    case 10:
        ay.volume[reg - 8] = value & 15;
        ay.use_envelope[reg - 8] = value & 16;
        break;
    case 11:
        set_envelope_period((envelope_register & 0xFF00) | value);
        break;
    case 12:
        set_envelope_period((value << 8) | (envelope_register & 0xFF));
        break;
    case 13:
        if (value != 255)  // music players write 255 to mean "no new shape"
            set_envelope_shape(value);
        break;
    default:  // 14, 15: the I/O ports, not connected
        break;
    }
    ay.registers[reg] = value;
}

bool ym2149_silent() { return silent(); }

void ym2149_calc_output(int16_t* buffer, int count)
{
    if (ym2149_skip_silence && silent()) {
        silence_owed += static_cast<uint64_t>(count);
        std::fill(buffer, buffer + count, int16_t{0});
        return;
    }
    pay_silence();
    for (int k = 0; k < count; ++k) {
        int level = envelope_step();
        noise_step();
        int sample = 0;
        for (int ch = 2; ch >= 0; --ch) {
            ay.counter[ch] += cycles_per_sample;
            if (ay.counter[ch] >= ay.period[ch]) {
                ay.counter[ch] -= ay.period[ch];
                ay.output[ch] ^= 1;
                keep_below(ay.counter[ch], ay.period[ch]);
            }
            bool tone_off = !(ay.enable_mask & (1 << ch));
            bool noise_off = !(ay.enable_mask & (8 << ch));
            int bit = (ay.output[ch] || tone_off) && (ay.noise_output || noise_off);
            int amp = ay.use_envelope[ch] ? amplitude[level & 31] : amplitude[2 * ay.volume[ch]];
            sample += (bit * amp) >> 3;
        }
        buffer[k] = static_cast<int16_t>(sample);
    }
}
