// The YM2149 sound generator on ports 1Eh (data) and 1Fh (register select).
//
// Three square-wave tone channels, a noise generator and an envelope generator, mixed by
// register 7 and produced as samples of the mixer (a sound source). The chip is write-only in
// this machine: nothing reads its registers back, and its two I/O port registers do nothing.
#pragma once

#include <cstdint>

struct SoundSource;
extern SoundSource ym2149;

// Sets the chip clock in Hz (the processor clock divided by the configuration's divisor), adds
// the chip to the mixer the first time, and clears the chip as ym2149_reset does.
void ym2149_init(uint32_t clock_hz);
// Power-on state: silent channels, everything enabled in the mixer register, the envelope held.
// The envelope shape, the register copies and the noise shift register keep their values.
void ym2149_reset();
// A write to register `reg` (the number last written to port 1Fh); the mixer is brought up to
// the current T-state first, so the old settings sound until this instant.
void ym2149_write_register(uint8_t reg, uint8_t value);
// The source's operation: `count` samples, 0 to 24573 (three channels of at most 8191).
void ym2149_calc_output(int16_t* buffer, int count);

// While every channel is silent (volume 0, no envelope) the chip's counters are advanced over
// the whole stretch at once instead of sample by sample; the samples and the state afterwards
// are the same. On by default; tests switch it off to compare.
extern bool ym2149_skip_silence;
// No channel has a volume and none follows the envelope: every sample is 0.
bool ym2149_silent();
