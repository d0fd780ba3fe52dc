#include "flat_memory.h"

#include <cstring>

#include "z80/z80.h"
#include "z80/z80_bus.h"

uint8_t flat_memory[65536];
uint8_t flat_port_input[256];
FlatBusLog flat_bus_log;
void (*flat_trap_hook)(int number) = nullptr;

// No page is mapped: every access calls mem_read or mem_write, which here are a single load or
// store, cheaper than looking a page up.
const uint8_t* bus_read_pages[BUS_PAGES];
uint8_t* bus_write_pages[BUS_PAGES];

void flat_reset()
{
    std::memset(flat_memory, 0, sizeof flat_memory);
    std::memset(flat_port_input, 0xFF, sizeof flat_port_input);
    flat_bus_log = FlatBusLog{};
    flat_trap_hook = nullptr;
}

void flat_load(uint16_t address, const uint8_t* bytes, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        flat_memory[static_cast<uint16_t>(address + i)] = bytes[i];
}

uint8_t mem_read(uint16_t address) { return flat_memory[address]; }

void mem_write(uint16_t address, uint8_t value)
{
    flat_memory[address] = value;
    flat_bus_log.last_write_t_states = z80_state.t_states;
}

uint8_t z80_in(uint8_t port)
{
    ++flat_bus_log.in_count;
    flat_bus_log.last_in_port = port;
    return flat_port_input[port];
}

void z80_out(uint8_t port, uint8_t value)
{
    ++flat_bus_log.out_count;
    flat_bus_log.last_out_port = port;
    flat_bus_log.last_out_value = value;
    flat_bus_log.last_out_t_states = z80_state.t_states;
}

void trap_handle(int number)
{
    ++flat_bus_log.trap_count;
    flat_bus_log.last_trap = number;
    flat_bus_log.last_trap_pc = z80_state.pc;
    if (flat_trap_hook)
        flat_trap_hook(number);
}
