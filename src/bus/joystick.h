// The joystick as the machine reads it on ports 00h-7Fh and F7h.
#pragma once

// The joystick byte: a bit cleared for each direction and the button held.
int input_get_joybuttons();
void joystick_init();
