// Typed input: a text handed to the ROM one character per keyboard poll, through the typing
// trap at 002Bh. Whoever opens a text also places the trap (memory_place_bas_trap).
#pragma once

// The text (up to its terminator) becomes the typing buffer; 1, or 0 when memory runs out.
int keyboard_open_from_buffer(const char* text);
// The next character for the typing trap. *done = 0 when one is returned; at the end of the
// text *done = 1 and the result is 0. A doubled carriage return is typed as one Return.
int keyboard_type_bas_file(int* done);
// Ends typing and frees the text.
void keyboard_type_reset();
