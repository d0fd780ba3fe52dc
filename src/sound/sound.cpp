#include "sound/sound.h"

// No output driver yet: the mixer produces nothing.
void sound_update(uint64_t) {}
void sound_flush(uint64_t) {}
void sound_set_freq(uint32_t) {}
void sound_reset() {}
