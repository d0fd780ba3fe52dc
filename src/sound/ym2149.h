// The YM2149 sound generator on ports 1Eh (data) and 1Fh (register select).
#pragma once

#include <cstdint>

void ym2149_init(uint32_t clock_hz);
void ym2149_reset();
void ym2149_write_register(uint8_t reg, uint8_t value);
