// The sound mixer: turns emulated time into samples from its sources.
#pragma once

#include <cstdint>

// Brings the mixer up to the given T-state count (before a source changes its level).
void sound_update(uint64_t cycles);
// The same, once per emulated frame.
void sound_flush(uint64_t cycles);
void sound_set_freq(uint32_t clock_hz);
void sound_reset();
