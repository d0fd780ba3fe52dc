#include "bus/joystick.h"

// No host joystick is connected yet: nothing is pressed.
int input_get_joybuttons() { return 0xFF; }

void joystick_init() {}
