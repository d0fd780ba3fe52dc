#include "video/hires.h"

// No board is fitted yet: writes go nowhere and reads see an open bus.
void hires_lowe_write_reg(int, int) {}

int hires_lowe_read_reg(int) { return 0xFF; }
