// The Z80 processor: its one state record, the interpreter and run control.
//
// There is exactly one processor. Its state is the global record `z80_state`, read and written
// directly by the machine, the devices, the snapshot code and the monitor. The processor reaches
// the rest of the machine only through the bus functions declared in z80/z80_bus.h, so it can be
// linked against the emulated machine or against a flat 64 KB memory (the exerciser runner).
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "register pairs overlay their two bytes: a little-endian host is assumed");

// A register pair, usable as one 16-bit value (`w`) and as its halves (`b.l`, `b.h`).
union Z80Pair {
    uint16_t w;
    struct {
        uint8_t l;
        uint8_t h;
    } b;
};

// Flag register bits. F5 and F3 are the undocumented copies of bits 5 and 3.
enum : uint8_t {
    Z80_FLAG_C = 0x01,
    Z80_FLAG_N = 0x02,
    Z80_FLAG_PV = 0x04,
    Z80_FLAG_F3 = 0x08,
    Z80_FLAG_H = 0x10,
    Z80_FLAG_F5 = 0x20,
    Z80_FLAG_Z = 0x40,
    Z80_FLAG_S = 0x80,
};

struct Z80State {
    Z80Pair af;  // A high, F low
    Z80Pair bc;
    Z80Pair de;
    Z80Pair hl;
    Z80Pair ix;
    Z80Pair iy;
    uint16_t sp;
    uint16_t pc;  // during an instruction: past the bytes already fetched
    Z80Pair af_alt, bc_alt, de_alt, hl_alt;
    uint8_t i;
    uint8_t r;  // bit 7 changes only by LD R,A; bits 0-6 count opcode fetches
    uint8_t iff1, iff2;
    uint8_t interrupt_mode;
    int32_t irq_line;        // maskable request level; raised only by the disk controller
    int32_t nmi_request;     // set by the machine's reset button; the processor never clears it
    int32_t nmi_in_service;  // blocks further NMIs until the next reset
    uint64_t t_states;       // T-states since program start: the master clock, never reset
    uint64_t clock_hz;
    uint64_t clock_div_15625;  // clock_hz / 15625: set by z80_init and machine_set_main_clock
    uint16_t breakpoint_address;
    int32_t breakpoint_enabled;
    int32_t breakpoint_reached;  // latched when z80_run stops at the breakpoint
};

extern Z80State z80_state;

// The time a device sees: an instruction adds its whole T-state count to t_states once its
// opcode bytes are fetched, before its operand, memory and port accesses. So mem_read,
// mem_write, z80_in, z80_out and trap_handle, called from an instruction, see t_states at the
// end of that instruction (and pc past the bytes fetched so far); only the opcode fetches see
// its start. CPIR and CPDR charge each comparison before its read.
// While z80_run runs it keeps pc and t_states to itself between those calls (it reads and
// writes plain memory, the pages of z80_bus.h, without a call): z80_state has them whenever one
// of the bus functions is called, and when z80_run returns.

// T-states that z80_run may still spend, carried from call to call (never positive between calls).
extern int64_t loop_continuous;
// The z80_run call under way (or the last one): its number since start-up, and the T-state
// count at which its budget is spent.
struct Z80Run {
    uint64_t number;
    int64_t ends_at;
};
extern Z80Run z80_current_run;
// LD A,R and LD R,A executed since start-up: a program that sees R.
extern uint32_t z80_r_uses;
// t_states at the start of the instruction being executed.
extern uint64_t prev_clock_state;

// --- Life cycle -------------------------------------------------------------------------------

// Power-on: breakpoint off at 0xFFFF, clock fields set, then the z80_reset assignments.
void z80_init(uint64_t clock_hz);
// Processor reset: PC 0, SP and AF 0xFFFF, I, R, IFFs, mode 0, request lines cleared.
// Leaves BC..IY, the alternate set, t_states, the clock and the breakpoint alone.
void z80_reset();

// --- Running ----------------------------------------------------------------------------------

// Runs whole instructions for a budget of `cycles` T-states (added to the carried budget).
// Returns 1 when it stopped at the enabled breakpoint (before executing it), else 0.
// z80_run(0) executes exactly one instruction (plus an interrupt acceptance when one is due).
int z80_run(int32_t cycles);

// --- Run control and the breakpoint -------------------------------------------------------------

uint16_t cpu_get_pc();
// Same address toggles the breakpoint; another address moves it there and enables it.
void z80_cpu_set_breakpoint(uint16_t address);
int cpu_run_until_breakpoint(uint16_t address);  // as z80_cpu_set_breakpoint, returns 1
int cpu_run();                                   // z80_run(1): one instruction
int cpu_is_breakpoint_reached();                 // PC == breakpoint address, enabled or not
int cpu_check_breakpoint();  // 1 and latches when enabled, unlatched and PC on it

// --- Arithmetic routines on z80_state (used by the interpreter, exposed for tests) ---------------

void do_add_byte(uint8_t v);
void do_adc_byte(uint8_t v);
void do_sub_byte(uint8_t v);
void do_sbc_byte(uint8_t v);
void do_cp(uint8_t v);
void do_add_word(uint16_t v);
void do_add_word_index(Z80Pair& reg, uint16_t v);
void do_adc_word(uint16_t v);
void do_sbc_word(uint16_t v);
uint8_t rl_byte(uint8_t v);
uint8_t rr_byte(uint8_t v);

// Little-endian 16-bit accesses; the second byte's address wraps from 0xFFFF to 0x0000.
uint16_t mem_read_word(uint16_t addr);
void mem_write_word(uint16_t addr, uint16_t v);
