#include "media/tape.h"

#include "bus/ports.h"

// No cassette is attached yet: reads give 0, writes go nowhere, the input stays low.
void tape_init() { tape_place_traps(); }
int tape_read_one_byte() { return 0; }
void tape_write_case_header() {}
void tape_write_one_byte(uint8_t) {}
int tape_load_wav(uint64_t) { return 0; }
void tape_save_wav(uint64_t, int) {}
