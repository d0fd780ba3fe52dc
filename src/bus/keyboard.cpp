#include "bus/keyboard.h"

// No host keys are wired to the matrix yet: every row reads as no key down.
uint8_t keyboard_read(uint8_t) { return 0; }

void keyboard_init() {}
