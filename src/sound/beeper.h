// The cassette beeper: the level of the cassette line, heard through the speaker.
//
// The machine makes sound by toggling its cassette output bits (port FFh), and a cassette
// recording being read is heard too. The beeper is a sound source that holds the current level;
// callers bring the mixer up to date (sound_update) before they change it, so each level lasts
// exactly the samples of its time span.
#pragma once

#include <cstdint>

struct SoundSource;
extern SoundSource beeper;

// Silent, and added to the mixer's sources. Called once at start-up, after the YM2149.
void beeper_init();
// The new level of the cassette line, 0 to 3 (bits 0-1 of port FFh, or twice the input bit).
void beeper_set_level(uint8_t level);
// The source's operations: `count` samples of the current level; back to silence.
void beeper_calc_samples(int16_t* buffer, int count);
void beeper_reset();
