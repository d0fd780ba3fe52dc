// What the processor needs from the machine around it: one byte of memory or one port at a time,
// and the handler of the emulator traps ED 00 to ED 09.
//
// The emulated machine defines these in src/bus (memory.cpp, ports.cpp) and src/z80/trap.cpp;
// the exerciser runner defines them over a flat 64 KB array.
#pragma once

#include <cstdint>

uint8_t mem_read(uint16_t address);
void mem_write(uint16_t address, uint8_t value);
uint8_t z80_in(uint8_t port);
void z80_out(uint8_t port, uint8_t value);

// Executes emulator trap ED nn (nn = number, 0 to 9) on z80_state.
void trap_handle(int number);

// Plain memory that the processor reads or writes directly, in pages of 1 KB: a null page sends
// the access through mem_read or mem_write. Whoever defines the bus keeps them in step with it.
constexpr int BUS_PAGE_BITS = 10;
constexpr uint16_t BUS_PAGE_MASK = (1u << BUS_PAGE_BITS) - 1;
constexpr int BUS_PAGES = 65536 >> BUS_PAGE_BITS;
extern const uint8_t* bus_read_pages[BUS_PAGES];
extern uint8_t* bus_write_pages[BUS_PAGES];
