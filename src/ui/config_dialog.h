// The "Machine configuration" dialog: one of the four standard machines, or the custom machine
// built from a BASIC ROM set, an expansion EPROM, a character ROM (each with an optional file),
// a RAM size, a processor clock and a vertical blank rate.
//
// Nothing is applied before OK. OK stores the ROM paths and the custom numbers in the settings
// and applies the active configuration, rebuilding and resetting the machine only when a choice
// needs it (another machine, BASIC ROM, EPROM or RAM size); a new character set alone shows at
// once without a reset. A clock outside 50000-100000000 Hz or a vertical blank rate outside
// 5-200 Hz is ignored.
//
// The controls carry their numbers as object names ("1006", "1008", ...), so that tests find
// them: 1006/1007 standard/custom, 1008 the standard machines, 1002 BASIC ROM, 1003 expansion
// EPROM, 1005 character ROM, 1004 RAM size, 1017/1018/1019 the ROM paths with their "..."
// buttons 1014/1015/1016, 1020 CPU frequency, 1023 vertical blank rate.
#pragma once

#include <cstdint>

#include "core/machine.h"

// The working state while the dialog is open.
extern int32_t new_cfg;              // the configuration OK makes active: 0-3, or 4 (custom)
extern int32_t new_cfg_backup;       // the standard choice to go back to from custom
extern MachineConfig new_custom_cfg;  // working copy of the custom entry
extern int32_t restart_reqd;         // the machine must be rebuilt and reset

// Runs the dialog modally; returns when it is closed.
void ui_machine_config();
