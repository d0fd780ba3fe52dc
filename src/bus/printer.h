// The printer: port FDh on the Video Genie entries, address 37E8h on the TRS-80 entry.
#pragma once

#include <cstdint>

void print_byte_sync(uint8_t value);
// 1 when the printer takes a byte: its output file is open.
int printer_is_ready();
