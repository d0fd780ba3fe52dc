// A minimal CP/M machine on the flat memory, enough for instruction exercisers.
//
// The program is loaded at 0100h. 0005h holds a jump to a small BDOS at BDOS_ENTRY whose first
// two bytes are emulator trap ED 05: the trap answers console calls 2 (character in E) and 9
// (string at DE up to "$"), and the RET after it returns to the caller. The word at 0006h is
// also the top of the program's stack. Reaching 0000h ends the program: the processor's
// breakpoint is set there, so z80_run returns 1.
#pragma once

#include <cstdint>

constexpr uint16_t CPM_LOAD_ADDRESS = 0x0100;
constexpr uint16_t CPM_BDOS_ENTRY = 0xFE00;

// Loads a .COM file into flat memory at 0100h; false when it cannot be read, is empty or does
// not fit below the BDOS.
bool cpm_load(const char* path);

// Writes the BDOS and the warm-boot address, powers the processor on and points it at 0100h.
// Every console character goes to `console` (null: discarded).
void cpm_start(void (*console)(uint8_t c));
