// The emulator traps ED 00 to ED 09 (trap_handle is declared in z80/z80_bus.h).
//
// The cassette traps do a whole ROM cassette routine's bit-level work in one step and continue
// the ROM past it. With nothing to read (no tape, or past its end) the reading traps give the
// routine back to the ROM, whose bit reader then waits on the silent input and stops at BREAK,
// and say so on the status bar. The typing trap hands the ROM's keyboard entry the next typed
// character. Trap 7 marks where a pass of the built-in ROM's wait for a key begins
// (bus/idle_wait.h).
#pragma once

#include "z80/z80_bus.h"

// The reading traps: where they sit in the ROM.
constexpr uint16_t TRAP_READ_BYTE = 0x0237;  // trap 1
constexpr uint16_t TRAP_READ_SYNC = 0x0298;  // trap 2

// Where the ROM continues after each cassette trap.
constexpr uint16_t TRAP_CONTINUE_READ_BYTE_TAIL = 0x0279;  // trap 0
constexpr uint16_t TRAP_CONTINUE_READ_BYTE = 0x023E;       // trap 1
constexpr uint16_t TRAP_CONTINUE_READ_SYNC = 0x029B;       // trap 2
constexpr uint16_t TRAP_CONTINUE_WRITE_LEADER = 0x0289;    // trap 3
constexpr uint16_t TRAP_CONTINUE_WRITE_BYTE = 0x026A;      // trap 4
