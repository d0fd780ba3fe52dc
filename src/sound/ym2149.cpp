#include "sound/ym2149.h"

// A silent generator until the sound issue builds it.
void ym2149_init(uint32_t) {}
void ym2149_reset() {}
void ym2149_write_register(uint8_t, uint8_t) {}
