// The keyboard matrix at 3800h-3BFFh: eight rows of eight keys, selected by the low address lines.
#pragma once

#include <cstdint>

// The OR of the rows whose bits are set in row_mask; a set bit is a key held down.
uint8_t keyboard_read(uint8_t row_mask);
void keyboard_init();
