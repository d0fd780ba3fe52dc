// A flat 64 KB machine around the processor, for the exerciser runner, the processor tests and
// the processor benchmark: every address is RAM, every port reads a settable value, and the
// emulator traps only call an optional hook. The calls are counted so tests can see them.
#pragma once

#include <cstdint>

extern uint8_t flat_memory[65536];
// What z80_in returns for each port.
extern uint8_t flat_port_input[256];

struct FlatBusLog {
    uint32_t in_count;
    uint32_t out_count;
    uint8_t last_in_port;
    uint8_t last_out_port;
    uint8_t last_out_value;
    uint64_t last_out_t_states;    // z80_state.t_states seen by the last z80_out
    uint64_t last_write_t_states;  // z80_state.t_states seen by the last mem_write
    uint32_t trap_count;
    int last_trap;
    uint16_t last_trap_pc;  // PC when trap_handle was called (past the trap's two bytes)
};
extern FlatBusLog flat_bus_log;

// Called by trap_handle after it has recorded the call; null: traps do nothing.
extern void (*flat_trap_hook)(int number);

// Memory and log cleared, every port reading 0xFF, no hook.
void flat_reset();
// Copies bytes into memory at `address` (wrapping at 64 KB).
void flat_load(uint16_t address, const uint8_t* bytes, uint32_t count);
