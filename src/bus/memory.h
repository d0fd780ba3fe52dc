// The 64 KB address space as the processor sees it, and the ROM images in it.
//
//   0000h-2FFFh  BASIC ROM (the active set)        3000h-36FFh  expansion EPROM
//   37E0h-37EFh  disk controller, latches          3800h-3BFFh  keyboard matrix
//   3C00h-3FFFh  video RAM, 64 x 16                4000h-FFFFh  RAM (16 or 48 KB)
//
// The processor reads and writes plain ROM and RAM through the page tables of z80/z80_bus.h,
// kept here in step with the RAM size, and calls mem_read and mem_write for the rest, which the
// address decoder answers. The loaders, the monitor and the disassembler use mem_read and
// mem_write for everything.
#pragma once

#include <cstddef>
#include <cstdint>

#include "z80/z80_bus.h"

constexpr uint16_t VIDEO_RAM_START = 0x3C00;
constexpr size_t VIDEO_RAM_SIZE = 0x400;
constexpr size_t SNAPSHOT_RAM_SIZE = 49152;

extern uint8_t memory[65536];
extern uint8_t active_rom[12288];    // the chosen BASIC ROM set; the traps restore bytes from it
extern uint8_t current_eprom[2048];  // the chosen expansion EPROM
extern int32_t ram_mask;             // 0x3FFF with 16 KB of RAM, 0xFFFF with 48 KB
// Set by every change of the picture; cleared by each redraw.
extern int32_t screen_dirty;

// Fills the page tables (before it, every access is decoded).
void memory_init();
// RAM size: 0 = 16 KB, 1 = 48 KB, other values keep the size; RAM is cleared in every case.
void memory_set_active_setup(int setup);
// BASIC ROM set: 0 base, 1 "BASIC 2.20", 2 "TRS-80 BASIC", 3 the file of the BasicROMPath setting.
void memory_set_basic_rom(int set);
// Expansion EPROM: 0 base, 1 and 2 variants, 3 none (zeros), 4 the file of ExpansionROMPath.
void memory_set_eprom(int variant);
// Page tables on (the default) or off: off, every access goes through the address decoder,
// which gives the same results more slowly (tests compare the two).
void memory_use_page_tables(bool on);
// Watching what the processor writes: while on, every write goes through the address decoder
// (RAM's too), which notes each byte written and what it held before. The watch ends when it is
// switched off, when the pages change (RAM size, page tables switched) and when more than
// MEMORY_WATCHED_BYTES different bytes were written.
constexpr int MEMORY_WATCHED_BYTES = 64;
void memory_watch_writes(bool on);
// Whether the watch is still on and every byte written since it began holds what it held then.
bool memory_writes_undone();
// ROM and EPROM copied in, RAM cleared; video RAM kept; cassette traps placed again if installed.
void memory_reset();

// Copies a file into buffer[first..last] (stopping at its end); returns 0 in every case.
int memory_load_rom(uint8_t* buffer, int first, int last, const char* path);
// Copies the file named by the path setting `setting` (BasicROMPath, ExpansionROMPath,
// CharROMPath) over the start of buffer[0..size-1]. An empty setting, a missing file or a short
// one leaves the rest of the buffer as it was.
void memory_load_rom_setting(const char* setting, uint8_t* buffer, size_t size);

uint8_t* rom_pointer();               // address 0000h of memory
uint8_t* memory_get_video_ram_ptr();  // address 3C00h
uint8_t* memory_get_ram();            // address 2FFFh: the 49152 bytes that snapshots keep

// Writes 0000h-FFFEh to the file at `path`; returns 0 when it could not be written.
int mem_dump(const char* path);
