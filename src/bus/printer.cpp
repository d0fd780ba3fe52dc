#include "bus/printer.h"

// No printer output file is open yet: bytes are not taken and the printer reports not ready.
void print_byte_sync(uint8_t) {}

int printer_is_ready() { return 0; }
