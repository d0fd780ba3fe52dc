// The WD1771 floppy disk controller of the expansion interface, with its four drives.
//
// The processor reaches it through memory (bus/memory.cpp routes the addresses here):
//   37E0h  read: interrupt latch (40h while the controller requests an interrupt)
//   37E0h, 37E1h  write: drive select latch (bits 0-3 = drives 0-3; starts the motors)
//   37ECh  status / command      37EDh  track      37EEh  sector      37EFh  data
//
// Data move through a sector buffer one byte per data-register access, without per-byte timing.
// Time comes only from the processor's T-state counter: the motors run 2.75 s after each write
// to the select latch, positioning commands stay busy for 33000 T-states, and the index pulse
// comes once per revolution (300 rpm). The controller's interrupt drives irq_line of the
// processor, the machine's only maskable interrupt.
#pragma once

#include <cstdint>

#include "media/diskimg.h"

constexpr int WD1771_DRIVES = 4;

// Status bits.
enum : uint8_t {
    WD1771_BUSY = 0x01,
    WD1771_DRQ = 0x02,          // data request (type II/III); index pulse (type I)
    WD1771_INDEX = 0x02,
    WD1771_TRACK0 = 0x04,       // type I
    WD1771_NOT_FOUND = 0x10,    // record not found (type II/III)
    WD1771_HEAD_LOADED = 0x20,  // type I
    WD1771_RECORD_TYPE = 0x20,  // type II/III: the directory track; write fault on a write
    WD1771_PROTECTED = 0x40,
    WD1771_NOT_READY = 0x80,
};

struct Wd1771 {
    uint8_t command_reg;
    uint8_t status_reg;
    uint32_t track_reg, sector_reg, data_reg;
    uint8_t head_track[WD1771_DRIVES];  // 0 to 83
    uint8_t rotation[WD1771_DRIVES];    // where Read Address finds each drive's disk
    int32_t step_direction;             // 1 towards higher tracks, 0 outwards
    int32_t command_type;               // 1 positioning, 2 sector, 3 address/track, 4 interrupt
    uint64_t motor_until;               // T-state count until which the motors run
    int32_t write_track_state;          // 0, 2 after an ID mark, 3 after a data mark
    int32_t intrq;
    DiskImage drives[WD1771_DRIVES];
};

// The one controller. Autostart attaches and detaches images through diskimg_* on its drives.
extern Wd1771 wd1771;

// Power-on: empties the drives, then as wd1771_reset_all.
void wd1771_init();
// The machine's reset: registers, latch (drive 0), motors, pending interrupt and head positions.
void wd1771_reset_all();
// The same without the head positions: after a disk was attached.
void wd1771_reset();

// --- The processor's side (called by the memory decoder) ----------------------------------------

void wd1771_device_select(uint8_t value);
// 40h and the interrupt request cleared when one was pending for a selected drive, else 0.
int wd1771_read_irq();
// Registers by address & 3: status/command, track, sector, data.
int wd1771_read_reg(uint16_t address);
void wd1771_write_reg(uint16_t address, uint8_t value);

// The selected drive while its motor runs (for the drive LEDs), else -1.
int wd1771_is_active();
