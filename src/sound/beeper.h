// The cassette beeper: the cassette signal heard through the speaker.
#pragma once

#include <cstdint>

void beeper_init();
void beeper_set_level(uint8_t level);
