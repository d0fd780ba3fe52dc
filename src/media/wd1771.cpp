#include "media/wd1771.h"

// No controller is emulated yet: an absent controller's status reads FFh, so the ROM does not
// try to boot from disk; no interrupt is ever raised.
void wd1771_init() {}
void wd1771_reset_all() {}
void wd1771_device_select(uint8_t) {}
int wd1771_read_irq() { return 0; }
int wd1771_read_reg(uint16_t) { return 0xFF; }
void wd1771_write_reg(uint16_t, uint8_t) {}
int wd1771_is_active() { return -1; }
