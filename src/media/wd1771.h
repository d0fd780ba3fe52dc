// The WD1771 floppy disk controller at 37ECh-37EFh, with the drive select latch at 37E1h and
// the interrupt latch at 37E0h.
#pragma once

#include <cstdint>

void wd1771_init();
void wd1771_reset_all();
void wd1771_device_select(uint8_t value);
int wd1771_read_irq();
int wd1771_read_reg(uint16_t address);
void wd1771_write_reg(uint16_t address, uint8_t value);
// The selected drive while its motor runs (for the drive LEDs), else -1.
int wd1771_is_active();
