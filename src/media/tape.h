// The cassette deck: CAS images read and written through the ROM traps, WAV recordings played
// into the cassette input and recorded from the cassette output.
#pragma once

#include <cstdint>

void tape_init();
// The next byte of the attached image: 0 with no image, -1 at its end.
int tape_read_one_byte();
void tape_write_case_header();
void tape_write_one_byte(uint8_t value);

// The cassette input bit (0 or 1) at the given T-state count.
int tape_load_wav(uint64_t cycles);
// A level change (0-3) of the cassette output at the given T-state count.
void tape_save_wav(uint64_t cycles, int level);
