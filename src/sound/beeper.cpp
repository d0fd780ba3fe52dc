#include "sound/beeper.h"

void beeper_init() {}
void beeper_set_level(uint8_t) {}
