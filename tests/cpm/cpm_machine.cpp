#include "cpm_machine.h"

#include <cstdio>

#include "flat_memory.h"
#include "z80/z80.h"

namespace {

constexpr int BDOS_TRAP = 5;
void (*console_out)(uint8_t c) = nullptr;

void put(uint8_t c)
{
    if (console_out)
        console_out(c);
}

void bdos_call(int number)
{
    if (number != BDOS_TRAP)
        return;
    const uint8_t function = z80_state.bc.b.l;
    if (function == 2) {
        put(z80_state.de.b.l);
    } else if (function == 9) {
        // A string without "$" stops after one pass through memory.
        uint16_t address = z80_state.de.w;
        for (int n = 0; n < 65536 && flat_memory[address] != '$'; ++n)
            put(flat_memory[address++]);
    }
}

}  // namespace

bool cpm_load(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    const size_t room = CPM_BDOS_ENTRY - CPM_LOAD_ADDRESS;
    const size_t count = std::fread(flat_memory + CPM_LOAD_ADDRESS, 1, room, file);
    const bool too_long = std::fgetc(file) != EOF;
    std::fclose(file);
    return count > 0 && !too_long;
}

void cpm_start(void (*console)(uint8_t c))
{
    const uint8_t warm_boot[] = {0x76};  // HALT; the breakpoint stops the run here first
    const uint8_t bdos_jump[] = {0xC3, CPM_BDOS_ENTRY & 0xFF, CPM_BDOS_ENTRY >> 8};
    const uint8_t bdos[] = {0xED, BDOS_TRAP, 0xC9};  // trap, RET
    flat_load(0x0000, warm_boot, sizeof warm_boot);
    flat_load(0x0005, bdos_jump, sizeof bdos_jump);
    flat_load(CPM_BDOS_ENTRY, bdos, sizeof bdos);
    console_out = console;
    flat_trap_hook = bdos_call;

    z80_init(4'000'000);
    loop_continuous = 0;
    z80_state.breakpoint_reached = 0;
    z80_state.pc = CPM_LOAD_ADDRESS;
    z80_state.sp = static_cast<uint16_t>(CPM_BDOS_ENTRY - 2);
    mem_write_word(z80_state.sp, 0x0000);  // a RET from the program ends it
    z80_cpu_set_breakpoint(0x0000);
}
