// The processor record, its life cycle, the arithmetic routines, run control, and the
// interpreter loop with the unprefixed instructions and interrupt acceptance.
// The CB, DD/FD and ED groups are in cpu_cb.cpp, cpu_index.cpp and cpu_ed.cpp.
#include <cstdint>
#include <utility>

#include "z80/cpu_internal.h"
#include "z80/z80.h"
#include "z80/z80_bus.h"

using namespace z80cpu;

Z80State z80_state;
int64_t loop_continuous = 0;
uint64_t prev_clock_state = 0;
Z80Run z80_current_run;
uint32_t z80_r_uses;

// --- Arithmetic routines ----------------------------------------------------------------------

void do_add_byte(uint8_t v) { alu_add(v); }
void do_adc_byte(uint8_t v) { alu_adc(v); }
void do_sub_byte(uint8_t v) { alu_sub(v); }
void do_sbc_byte(uint8_t v) { alu_sbc(v); }
void do_cp(uint8_t v) { alu_cp(v); }
void do_add_word(uint16_t v) { alu_add_word(z80_state.hl.w, v); }
void do_add_word_index(Z80Pair& reg, uint16_t v) { alu_add_word(reg.w, v); }
void do_adc_word(uint16_t v) { alu_adc_word(v); }
void do_sbc_word(uint16_t v) { alu_sbc_word(v); }
uint8_t rl_byte(uint8_t v) { return op_rl(v); }
uint8_t rr_byte(uint8_t v) { return op_rr(v); }

uint16_t mem_read_word(uint16_t addr)
{
    const uint8_t low = mem_read(addr);
    return static_cast<uint16_t>(low | (mem_read(static_cast<uint16_t>(addr + 1)) << 8));
}

void mem_write_word(uint16_t addr, uint16_t v)
{
    mem_write(addr, static_cast<uint8_t>(v));
    mem_write(static_cast<uint16_t>(addr + 1), static_cast<uint8_t>(v >> 8));
}

// --- Life cycle -------------------------------------------------------------------------------

void z80_reset()
{
    z80_state.pc = 0x0000;
    z80_state.sp = 0xFFFF;
    z80_state.af.w = 0xFFFF;
    z80_state.i = 0;
    z80_state.r = 0;
    z80_state.iff1 = 0;
    z80_state.iff2 = 0;
    z80_state.interrupt_mode = 0;
    z80_state.irq_line = 0;
    z80_state.nmi_request = 0;
    z80_state.nmi_in_service = 0;
}

void z80_init(uint64_t clock_hz)
{
    z80_state.breakpoint_address = 0xFFFF;
    z80_state.breakpoint_enabled = 0;
    z80_state.clock_hz = clock_hz;
    z80_state.clock_div_15625 = clock_hz / 15625;
    z80_reset();
}

// --- Run control and the breakpoint -------------------------------------------------------------

uint16_t cpu_get_pc() { return z80_state.pc; }

void z80_cpu_set_breakpoint(uint16_t address)
{
    if (address == z80_state.breakpoint_address) {
        z80_state.breakpoint_enabled = z80_state.breakpoint_enabled ? 0 : 1;
    } else {
        z80_state.breakpoint_address = address;
        z80_state.breakpoint_enabled = 1;
    }
}

int cpu_run_until_breakpoint(uint16_t address)
{
    z80_cpu_set_breakpoint(address);
    return 1;
}

int cpu_run() { return z80_run(1); }

int cpu_is_breakpoint_reached() { return z80_state.pc == z80_state.breakpoint_address ? 1 : 0; }

int cpu_check_breakpoint()
{
    if (z80_state.breakpoint_enabled == 1 && z80_state.breakpoint_reached == 0 &&
        z80_state.pc == z80_state.breakpoint_address) {
        z80_state.breakpoint_reached = 1;
        return 1;
    }
    return 0;
}

// --- Unprefixed instructions ------------------------------------------------------------------

namespace {

constexpr uint8_t OPCODE_HALT = 0x76;
constexpr uint8_t OPCODE_EI = 0xFB;

bool flag(uint8_t mask) { return (F & mask) != 0; }

[[gnu::always_inline]] inline void jump_relative_if(Core& core, bool condition,
                                                    uint32_t taken = 12, uint32_t not_taken = 7)
{
    core.charge(condition ? taken : not_taken);
    const int8_t displacement = static_cast<int8_t>(core.fetch_byte());
    if (condition)
        core.pc = static_cast<uint16_t>(core.pc + displacement);
}

[[gnu::always_inline]] inline void jump_if(Core& core, bool condition)
{
    core.charge(10);
    const uint16_t target = core.fetch_word();
    if (condition)
        core.pc = target;
}

[[gnu::always_inline]] inline void call_if(Core& core, bool condition)
{
    core.charge(condition ? 17 : 10);
    const uint16_t target = core.fetch_word();
    if (condition) {
        core.push_word(core.pc);
        core.pc = target;
    }
}

[[gnu::always_inline]] inline void return_if(Core& core, bool condition)
{
    core.charge(condition ? 11 : 5);
    if (condition)
        core.pc = core.pop_word();
}

[[gnu::always_inline]] inline void restart(Core& core, uint16_t address)
{
    core.charge(11);
    core.push_word(core.pc);
    core.pc = address;
}

// DAA: the correction is chosen from H, C and A before the adjustment.
void decimal_adjust()
{
    const uint8_t a = A;
    const uint8_t f = F;
    uint8_t diff = 0;
    if ((f & Z80_FLAG_H) || (a & 0x0F) > 9)
        diff |= 0x06;
    const bool carry = (f & Z80_FLAG_C) || a > 0x99;
    if (carry)
        diff |= 0x60;
    bool half;
    uint8_t result;
    if (f & Z80_FLAG_N) {
        half = (f & Z80_FLAG_H) && (a & 0x0F) < 6;
        result = static_cast<uint8_t>(a - diff);
    } else {
        half = (a & 0x0F) > 9;
        result = static_cast<uint8_t>(a + diff);
    }
    A = result;
    F = static_cast<uint8_t>(sz53p_table[result] | (f & Z80_FLAG_N) | (half ? Z80_FLAG_H : 0) |
                                   (carry ? Z80_FLAG_C : 0));
}

// Rotates of A: S, Z and P/V kept, H = N = 0, F5/F3 from the new A.
void rotate_accumulator(unsigned result, unsigned carry)
{
    A = static_cast<uint8_t>(result);
    F = static_cast<uint8_t>((F & FLAGS_SZ_PV) | (A & FLAGS_53) | carry);
}

// --- Interrupts -------------------------------------------------------------------------------

// One test of both request lines first: neither is raised nearly all of the time.
[[gnu::always_inline]] inline bool interrupt_pending()
{
    return (z80_state.irq_line | z80_state.nmi_request) != 0 &&
           (z80_state.irq_line != 0 || z80_state.nmi_in_service == 0);
}

// Sampled after every instruction; `op` is the first byte of the instruction just executed.
// A HALT left PC on itself: the return address is the byte after it. An interrupt costs an
// opcode fetch's R increment.
[[gnu::noinline]] void accept_interrupt(uint8_t op)
{
    Core core = Core::from_state();
    if (z80_state.nmi_request != 0 && z80_state.nmi_in_service == 0) {
        if (op == OPCODE_HALT)
            ++core.pc;
        count_fetches(1);
        core.charge(11);
        core.push_word(core.pc);
        z80_state.iff1 = 0;  // IFF2 keeps the state to restore on RETN
        core.pc = 0x0066;
        z80_state.nmi_in_service = 1;
        core.publish();
        return;
    }
    // After EI the next instruction always runs first, so that EI; RET returns before the
    // next interrupt is taken.
    if (z80_state.irq_line == 0 || z80_state.iff1 != 1 || op == OPCODE_EI)
        return;
    if (op == OPCODE_HALT)
        ++core.pc;
    count_fetches(1);
    z80_state.iff1 = z80_state.iff2 = 0;
    const bool vectored = z80_state.interrupt_mode == 2;
    core.charge(vectored ? 19 : 13);
    // The return address goes on the stack high byte first.
    z80_state.sp = static_cast<uint16_t>(z80_state.sp - 1);
    core.write_byte(z80_state.sp, static_cast<uint8_t>(core.pc >> 8));
    z80_state.sp = static_cast<uint16_t>(z80_state.sp - 1);
    core.write_byte(z80_state.sp, static_cast<uint8_t>(core.pc));
    // Mode 0 behaves as if the bus carried RST 38h; mode 2 reads the vector at I:FFh, the
    // value of the idle data bus.
    core.pc = vectored ? core.read_word(static_cast<uint16_t>((z80_state.i << 8) | 0xFF)) : 0x0038;
    core.publish();
}

}  // namespace

// --- The loop ---------------------------------------------------------------------------------

// loop_continuous carries the budget between calls: it is never positive after a return, so an
// instruction that overran one call's budget is paid for by the next. The loop itself keeps the
// budget as "T-states spent since the call began" against the budget at entry, which is the
// same account as subtracting every instruction's T-states from loop_continuous.
//
// The unprefixed instructions are threaded: each ends in its own copy of the loop's tail (the
// interrupt, budget and breakpoint tests and the next opcode fetch) and jumps from there straight
// to the next instruction's code, through a table of label addresses (an extension of GCC and
// Clang). With one shared dispatch jump the host's branch predictor sees every instruction come
// from the same place; with a jump after each instruction it learns the ROM's sequences.

// Labels named after the opcode: OP(0x3E) is op_0x3E.
#define OP(opcode) op_##opcode:
#define OPCODE_ROW(h)                                                                             \
    &&op_0x##h##0, &&op_0x##h##1, &&op_0x##h##2, &&op_0x##h##3, &&op_0x##h##4, &&op_0x##h##5,     \
        &&op_0x##h##6, &&op_0x##h##7, &&op_0x##h##8, &&op_0x##h##9, &&op_0x##h##A, &&op_0x##h##B, \
        &&op_0x##h##C, &&op_0x##h##D, &&op_0x##h##E, &&op_0x##h##F

// Fetches the opcode at PC, counts the fetch and jumps to the instruction's code.
#define DISPATCH()                            \
    do {                                      \
        prev_clock_state = core.t_states;     \
        op = core.fetch_byte();               \
        ++fetches;                            \
        goto* handlers[op];                   \
    } while (0)

// The end of every instruction: an interrupt due is accepted (at `interrupt`, one copy for all),
// the next instruction dispatched. One test of the clock sends the loop to look_up when the
// budget is spent, or after every instruction while the breakpoint is armed.
#define NEXT                                                                          \
    do {                                                                              \
        if (__builtin_expect(interrupt_pending(), 0))                                 \
            goto interrupt;                                                           \
        if (__builtin_expect(static_cast<int64_t>(core.t_states) >= look_up_at, 0)) \
            goto look_up;                                                             \
        DISPATCH();                                                                   \
    } while (0)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
int z80_run(int32_t cycles)
{
    static const void* const handlers[256] = {
        OPCODE_ROW(0), OPCODE_ROW(1), OPCODE_ROW(2), OPCODE_ROW(3), OPCODE_ROW(4), OPCODE_ROW(5),
        OPCODE_ROW(6), OPCODE_ROW(7), OPCODE_ROW(8), OPCODE_ROW(9), OPCODE_ROW(A), OPCODE_ROW(B),
        OPCODE_ROW(C), OPCODE_ROW(D), OPCODE_ROW(E), OPCODE_ROW(F),
    };

    loop_continuous += cycles;
    const int64_t budget = loop_continuous;
    const uint64_t start = z80_state.t_states;
    // The T-state count at which the budget is spent (t_states stays far below 2^63).
    const int64_t budget_end = static_cast<int64_t>(start) + budget;
    z80_current_run = {z80_current_run.number + 1, budget_end};
    // Only z80_run latches the breakpoint, and it returns when it does.
    const bool breakpoint_armed =
        z80_state.breakpoint_enabled == 1 && z80_state.breakpoint_reached == 0;
    const uint16_t breakpoint = z80_state.breakpoint_address;
    const int64_t look_up_at = breakpoint_armed ? INT64_MIN : budget_end;
    Core core = Core::from_state();
    uint8_t op;
    // Opcode fetches not yet counted into R: R is brought up to date only where it can be seen
    // (ED's LD A,R and LD R,A and the traps, an interrupt, the return), so that the loop keeps
    // the count in a register instead of rewriting R in memory at every instruction.
    unsigned fetches = 0;

    if (breakpoint_armed && core.pc == breakpoint)
        goto at_breakpoint;
    DISPATCH();

    OP(0x00) core.charge(4); NEXT;  // NOP
    OP(0x01) core.charge(10); BC = core.fetch_word(); NEXT;
    OP(0x02) core.charge(7); core.write_byte(BC, A); NEXT;
    OP(0x03) core.charge(6); ++BC; NEXT;
    OP(0x04) core.charge(4); B = alu_inc(B); NEXT;
    OP(0x05) core.charge(4); B = alu_dec(B); NEXT;
    OP(0x06) core.charge(7); B = core.fetch_byte(); NEXT;
    OP(0x07) core.charge(4); rotate_accumulator((A << 1) | (A >> 7), A >> 7); NEXT;  // RLCA
    OP(0x08) core.charge(4); std::swap(z80_state.af.w, z80_state.af_alt.w); NEXT;
    OP(0x09) core.charge(11); alu_add_word(HL, BC); NEXT;
    OP(0x0A) core.charge(7); A = core.read_byte(BC); NEXT;
    OP(0x0B) core.charge(6); --BC; NEXT;
    OP(0x0C) core.charge(4); C = alu_inc(C); NEXT;
    OP(0x0D) core.charge(4); C = alu_dec(C); NEXT;
    OP(0x0E) core.charge(7); C = core.fetch_byte(); NEXT;
    OP(0x0F) core.charge(4); rotate_accumulator((A >> 1) | (A << 7), A & 1); NEXT;  // RRCA

    OP(0x10) --B; jump_relative_if(core, B != 0, 13, 8); NEXT;  // DJNZ
    OP(0x11) core.charge(10); DE = core.fetch_word(); NEXT;
    OP(0x12) core.charge(7); core.write_byte(DE, A); NEXT;
    OP(0x13) core.charge(6); ++DE; NEXT;
    OP(0x14) core.charge(4); D = alu_inc(D); NEXT;
    OP(0x15) core.charge(4); D = alu_dec(D); NEXT;
    OP(0x16) core.charge(7); D = core.fetch_byte(); NEXT;
    OP(0x17) core.charge(4); rotate_accumulator((A << 1) | (F & Z80_FLAG_C), A >> 7); NEXT;  // RLA
    OP(0x18) jump_relative_if(core, true); NEXT;
    OP(0x19) core.charge(11); alu_add_word(HL, DE); NEXT;
    OP(0x1A) core.charge(7); A = core.read_byte(DE); NEXT;
    OP(0x1B) core.charge(6); --DE; NEXT;
    OP(0x1C) core.charge(4); E = alu_inc(E); NEXT;
    OP(0x1D) core.charge(4); E = alu_dec(E); NEXT;
    OP(0x1E) core.charge(7); E = core.fetch_byte(); NEXT;
    OP(0x1F)  // RRA
        core.charge(4);
        rotate_accumulator((A >> 1) | ((F & Z80_FLAG_C) << 7), A & 1);
        NEXT;

    OP(0x20) jump_relative_if(core, !flag(Z80_FLAG_Z)); NEXT;
    OP(0x21) core.charge(10); HL = core.fetch_word(); NEXT;
    OP(0x22) core.charge(16); core.write_word(core.fetch_word(), HL); NEXT;
    OP(0x23) core.charge(6); ++HL; NEXT;
    OP(0x24) core.charge(4); H = alu_inc(H); NEXT;
    OP(0x25) core.charge(4); H = alu_dec(H); NEXT;
    OP(0x26) core.charge(7); H = core.fetch_byte(); NEXT;
    OP(0x27) core.charge(4); decimal_adjust(); NEXT;
    OP(0x28) jump_relative_if(core, flag(Z80_FLAG_Z)); NEXT;
    OP(0x29) core.charge(11); alu_add_word(HL, HL); NEXT;
    OP(0x2A) core.charge(16); HL = core.read_word(core.fetch_word()); NEXT;
    OP(0x2B) core.charge(6); --HL; NEXT;
    OP(0x2C) core.charge(4); L = alu_inc(L); NEXT;
    OP(0x2D) core.charge(4); L = alu_dec(L); NEXT;
    OP(0x2E) core.charge(7); L = core.fetch_byte(); NEXT;
    OP(0x2F)  // CPL
        core.charge(4);
        A = static_cast<uint8_t>(~A);
        F = static_cast<uint8_t>((F & (FLAGS_SZ_PV | Z80_FLAG_C)) | (A & FLAGS_53) | Z80_FLAG_H |
                                 Z80_FLAG_N);
        NEXT;

    OP(0x30) jump_relative_if(core, !flag(Z80_FLAG_C)); NEXT;
    OP(0x31) core.charge(10); SP = core.fetch_word(); NEXT;
    OP(0x32) core.charge(13); core.write_byte(core.fetch_word(), A); NEXT;
    OP(0x33) core.charge(6); ++SP; NEXT;
    OP(0x34) core.charge(11); core.write_byte(HL, alu_inc(core.read_byte(HL))); NEXT;
    OP(0x35) core.charge(11); core.write_byte(HL, alu_dec(core.read_byte(HL))); NEXT;
    OP(0x36) core.charge(10); core.write_byte(HL, core.fetch_byte()); NEXT;
    OP(0x37)  // SCF
        core.charge(4);
        F = static_cast<uint8_t>((F & FLAGS_SZ_PV) | (A & FLAGS_53) | Z80_FLAG_C);
        NEXT;
    OP(0x38) jump_relative_if(core, flag(Z80_FLAG_C)); NEXT;
    OP(0x39) core.charge(11); alu_add_word(HL, SP); NEXT;
    OP(0x3A) core.charge(13); A = core.read_byte(core.fetch_word()); NEXT;
    OP(0x3B) core.charge(6); --SP; NEXT;
    OP(0x3C) core.charge(4); A = alu_inc(A); NEXT;
    OP(0x3D) core.charge(4); A = alu_dec(A); NEXT;
    OP(0x3E) core.charge(7); A = core.fetch_byte(); NEXT;
    OP(0x3F)  // CCF
        core.charge(4);
        F = static_cast<uint8_t>((F & FLAGS_SZ_PV) | (A & FLAGS_53) |
                                 ((F & Z80_FLAG_C) ? Z80_FLAG_H : Z80_FLAG_C));
        NEXT;

    // LD r,r' and ALU A,r
    OP(0x40) core.charge(4); NEXT;  // LD B,B
    OP(0x41) core.charge(4); B = C; NEXT;
    OP(0x42) core.charge(4); B = D; NEXT;
    OP(0x43) core.charge(4); B = E; NEXT;
    OP(0x44) core.charge(4); B = H; NEXT;
    OP(0x45) core.charge(4); B = L; NEXT;
    OP(0x46) core.charge(7); B = core.read_byte(HL); NEXT;
    OP(0x47) core.charge(4); B = A; NEXT;
    OP(0x48) core.charge(4); C = B; NEXT;
    OP(0x49) core.charge(4); NEXT;  // LD C,C
    OP(0x4A) core.charge(4); C = D; NEXT;
    OP(0x4B) core.charge(4); C = E; NEXT;
    OP(0x4C) core.charge(4); C = H; NEXT;
    OP(0x4D) core.charge(4); C = L; NEXT;
    OP(0x4E) core.charge(7); C = core.read_byte(HL); NEXT;
    OP(0x4F) core.charge(4); C = A; NEXT;
    OP(0x50) core.charge(4); D = B; NEXT;
    OP(0x51) core.charge(4); D = C; NEXT;
    OP(0x52) core.charge(4); NEXT;  // LD D,D
    OP(0x53) core.charge(4); D = E; NEXT;
    OP(0x54) core.charge(4); D = H; NEXT;
    OP(0x55) core.charge(4); D = L; NEXT;
    OP(0x56) core.charge(7); D = core.read_byte(HL); NEXT;
    OP(0x57) core.charge(4); D = A; NEXT;
    OP(0x58) core.charge(4); E = B; NEXT;
    OP(0x59) core.charge(4); E = C; NEXT;
    OP(0x5A) core.charge(4); E = D; NEXT;
    OP(0x5B) core.charge(4); NEXT;  // LD E,E
    OP(0x5C) core.charge(4); E = H; NEXT;
    OP(0x5D) core.charge(4); E = L; NEXT;
    OP(0x5E) core.charge(7); E = core.read_byte(HL); NEXT;
    OP(0x5F) core.charge(4); E = A; NEXT;
    OP(0x60) core.charge(4); H = B; NEXT;
    OP(0x61) core.charge(4); H = C; NEXT;
    OP(0x62) core.charge(4); H = D; NEXT;
    OP(0x63) core.charge(4); H = E; NEXT;
    OP(0x64) core.charge(4); NEXT;  // LD H,H
    OP(0x65) core.charge(4); H = L; NEXT;
    OP(0x66) core.charge(7); H = core.read_byte(HL); NEXT;
    OP(0x67) core.charge(4); H = A; NEXT;
    OP(0x68) core.charge(4); L = B; NEXT;
    OP(0x69) core.charge(4); L = C; NEXT;
    OP(0x6A) core.charge(4); L = D; NEXT;
    OP(0x6B) core.charge(4); L = E; NEXT;
    OP(0x6C) core.charge(4); L = H; NEXT;
    OP(0x6D) core.charge(4); NEXT;  // LD L,L
    OP(0x6E) core.charge(7); L = core.read_byte(HL); NEXT;
    OP(0x6F) core.charge(4); L = A; NEXT;
    OP(0x70) core.charge(7); core.write_byte(HL, B); NEXT;
    OP(0x71) core.charge(7); core.write_byte(HL, C); NEXT;
    OP(0x72) core.charge(7); core.write_byte(HL, D); NEXT;
    OP(0x73) core.charge(7); core.write_byte(HL, E); NEXT;
    OP(0x74) core.charge(7); core.write_byte(HL, H); NEXT;
    OP(0x75) core.charge(7); core.write_byte(HL, L); NEXT;
    OP(0x77) core.charge(7); core.write_byte(HL, A); NEXT;
    OP(0x78) core.charge(4); A = B; NEXT;
    OP(0x79) core.charge(4); A = C; NEXT;
    OP(0x7A) core.charge(4); A = D; NEXT;
    OP(0x7B) core.charge(4); A = E; NEXT;
    OP(0x7C) core.charge(4); A = H; NEXT;
    OP(0x7D) core.charge(4); A = L; NEXT;
    OP(0x7E) core.charge(7); A = core.read_byte(HL); NEXT;
    OP(0x7F) core.charge(4); NEXT;  // LD A,A
    OP(0x80) core.charge(4); alu_add(B); NEXT;
    OP(0x81) core.charge(4); alu_add(C); NEXT;
    OP(0x82) core.charge(4); alu_add(D); NEXT;
    OP(0x83) core.charge(4); alu_add(E); NEXT;
    OP(0x84) core.charge(4); alu_add(H); NEXT;
    OP(0x85) core.charge(4); alu_add(L); NEXT;
    OP(0x86) core.charge(7); alu_add(core.read_byte(HL)); NEXT;
    OP(0x87) core.charge(4); alu_add(A); NEXT;
    OP(0x88) core.charge(4); alu_adc(B); NEXT;
    OP(0x89) core.charge(4); alu_adc(C); NEXT;
    OP(0x8A) core.charge(4); alu_adc(D); NEXT;
    OP(0x8B) core.charge(4); alu_adc(E); NEXT;
    OP(0x8C) core.charge(4); alu_adc(H); NEXT;
    OP(0x8D) core.charge(4); alu_adc(L); NEXT;
    OP(0x8E) core.charge(7); alu_adc(core.read_byte(HL)); NEXT;
    OP(0x8F) core.charge(4); alu_adc(A); NEXT;
    OP(0x90) core.charge(4); alu_sub(B); NEXT;
    OP(0x91) core.charge(4); alu_sub(C); NEXT;
    OP(0x92) core.charge(4); alu_sub(D); NEXT;
    OP(0x93) core.charge(4); alu_sub(E); NEXT;
    OP(0x94) core.charge(4); alu_sub(H); NEXT;
    OP(0x95) core.charge(4); alu_sub(L); NEXT;
    OP(0x96) core.charge(7); alu_sub(core.read_byte(HL)); NEXT;
    OP(0x97) core.charge(4); alu_sub(A); NEXT;
    OP(0x98) core.charge(4); alu_sbc(B); NEXT;
    OP(0x99) core.charge(4); alu_sbc(C); NEXT;
    OP(0x9A) core.charge(4); alu_sbc(D); NEXT;
    OP(0x9B) core.charge(4); alu_sbc(E); NEXT;
    OP(0x9C) core.charge(4); alu_sbc(H); NEXT;
    OP(0x9D) core.charge(4); alu_sbc(L); NEXT;
    OP(0x9E) core.charge(7); alu_sbc(core.read_byte(HL)); NEXT;
    OP(0x9F) core.charge(4); alu_sbc(A); NEXT;
    OP(0xA0) core.charge(4); alu_and(B); NEXT;
    OP(0xA1) core.charge(4); alu_and(C); NEXT;
    OP(0xA2) core.charge(4); alu_and(D); NEXT;
    OP(0xA3) core.charge(4); alu_and(E); NEXT;
    OP(0xA4) core.charge(4); alu_and(H); NEXT;
    OP(0xA5) core.charge(4); alu_and(L); NEXT;
    OP(0xA6) core.charge(7); alu_and(core.read_byte(HL)); NEXT;
    OP(0xA7) core.charge(4); alu_and(A); NEXT;
    OP(0xA8) core.charge(4); alu_xor(B); NEXT;
    OP(0xA9) core.charge(4); alu_xor(C); NEXT;
    OP(0xAA) core.charge(4); alu_xor(D); NEXT;
    OP(0xAB) core.charge(4); alu_xor(E); NEXT;
    OP(0xAC) core.charge(4); alu_xor(H); NEXT;
    OP(0xAD) core.charge(4); alu_xor(L); NEXT;
    OP(0xAE) core.charge(7); alu_xor(core.read_byte(HL)); NEXT;
    OP(0xAF) core.charge(4); alu_xor(A); NEXT;
    OP(0xB0) core.charge(4); alu_or(B); NEXT;
    OP(0xB1) core.charge(4); alu_or(C); NEXT;
    OP(0xB2) core.charge(4); alu_or(D); NEXT;
    OP(0xB3) core.charge(4); alu_or(E); NEXT;
    OP(0xB4) core.charge(4); alu_or(H); NEXT;
    OP(0xB5) core.charge(4); alu_or(L); NEXT;
    OP(0xB6) core.charge(7); alu_or(core.read_byte(HL)); NEXT;
    OP(0xB7) core.charge(4); alu_or(A); NEXT;
    OP(0xB8) core.charge(4); alu_cp(B); NEXT;
    OP(0xB9) core.charge(4); alu_cp(C); NEXT;
    OP(0xBA) core.charge(4); alu_cp(D); NEXT;
    OP(0xBB) core.charge(4); alu_cp(E); NEXT;
    OP(0xBC) core.charge(4); alu_cp(H); NEXT;
    OP(0xBD) core.charge(4); alu_cp(L); NEXT;
    OP(0xBE) core.charge(7); alu_cp(core.read_byte(HL)); NEXT;
    OP(0xBF) core.charge(4); alu_cp(A); NEXT;

    OP(0x76)  // HALT: stay on the opcode until an interrupt is accepted
        core.charge(4);
        --core.pc;
        NEXT;

    OP(0xC0) return_if(core, !flag(Z80_FLAG_Z)); NEXT;
    OP(0xC1) core.charge(10); BC = core.pop_word(); NEXT;
    OP(0xC2) jump_if(core, !flag(Z80_FLAG_Z)); NEXT;
    OP(0xC3) jump_if(core, true); NEXT;
    OP(0xC4) call_if(core, !flag(Z80_FLAG_Z)); NEXT;
    OP(0xC5) core.charge(11); core.push_word(BC); NEXT;
    OP(0xC6) core.charge(7); alu_add(core.fetch_byte()); NEXT;
    OP(0xC7) restart(core, 0x00); NEXT;
    OP(0xC8) return_if(core, flag(Z80_FLAG_Z)); NEXT;
    OP(0xC9) core.charge(10); core.pc = core.pop_word(); NEXT;
    OP(0xCA) jump_if(core, flag(Z80_FLAG_Z)); NEXT;
    OP(0xCB) ++fetches; core.do_CB_instruction(); NEXT;
    OP(0xCC) call_if(core, flag(Z80_FLAG_Z)); NEXT;
    OP(0xCD) call_if(core, true); NEXT;
    OP(0xCE) core.charge(7); alu_adc(core.fetch_byte()); NEXT;
    OP(0xCF) restart(core, 0x08); NEXT;

    OP(0xD0) return_if(core, !flag(Z80_FLAG_C)); NEXT;
    OP(0xD1) core.charge(10); DE = core.pop_word(); NEXT;
    OP(0xD2) jump_if(core, !flag(Z80_FLAG_C)); NEXT;
    OP(0xD3) core.charge(11); core.port_out(core.fetch_byte(), A); NEXT;
    OP(0xD4) call_if(core, !flag(Z80_FLAG_C)); NEXT;
    OP(0xD5) core.charge(11); core.push_word(DE); NEXT;
    OP(0xD6) core.charge(7); alu_sub(core.fetch_byte()); NEXT;
    OP(0xD7) restart(core, 0x10); NEXT;
    OP(0xD8) return_if(core, flag(Z80_FLAG_C)); NEXT;
    OP(0xD9)  // EXX
        core.charge(4);
        std::swap(BC, z80_state.bc_alt.w);
        std::swap(DE, z80_state.de_alt.w);
        std::swap(HL, z80_state.hl_alt.w);
        NEXT;
    OP(0xDA) jump_if(core, flag(Z80_FLAG_C)); NEXT;
    OP(0xDB)  // 10 T-states, not the 11 of the data sheet
        core.charge(10);
        A = core.port_in(core.fetch_byte());
        NEXT;
    OP(0xDC) call_if(core, flag(Z80_FLAG_C)); NEXT;
    OP(0xDD) ++fetches; core.do_indexed_instruction(z80_state.ix); NEXT;
    OP(0xDE) core.charge(7); alu_sbc(core.fetch_byte()); NEXT;
    OP(0xDF) restart(core, 0x18); NEXT;

    OP(0xE0) return_if(core, !flag(Z80_FLAG_PV)); NEXT;
    OP(0xE1) core.charge(10); HL = core.pop_word(); NEXT;
    OP(0xE2) jump_if(core, !flag(Z80_FLAG_PV)); NEXT;
    OP(0xE3) {  // EX (SP),HL: both stack bytes are read before either is written
        core.charge(19);
        const uint16_t top = core.read_word(SP);
        core.write_word(SP, HL);
        HL = top;
        NEXT;
    }
    OP(0xE4) call_if(core, !flag(Z80_FLAG_PV)); NEXT;
    OP(0xE5) core.charge(11); core.push_word(HL); NEXT;
    OP(0xE6) core.charge(7); alu_and(core.fetch_byte()); NEXT;
    OP(0xE7) restart(core, 0x20); NEXT;
    OP(0xE8) return_if(core, flag(Z80_FLAG_PV)); NEXT;
    OP(0xE9) core.charge(4); core.pc = HL; NEXT;
    OP(0xEA) jump_if(core, flag(Z80_FLAG_PV)); NEXT;
    OP(0xEB) core.charge(4); std::swap(DE, HL); NEXT;
    OP(0xEC) call_if(core, flag(Z80_FLAG_PV)); NEXT;
    OP(0xED)  // LD A,R and LD R,A, and the traps, see R as it is
        count_fetches(fetches + 1);
        fetches = 0;
        core.publish();
        run_ED_instruction();
        core.adopt();
        NEXT;
    OP(0xEE) core.charge(7); alu_xor(core.fetch_byte()); NEXT;
    OP(0xEF) restart(core, 0x28); NEXT;

    OP(0xF0) return_if(core, !flag(Z80_FLAG_S)); NEXT;
    OP(0xF1) core.charge(10); z80_state.af.w = core.pop_word(); NEXT;
    OP(0xF2) jump_if(core, !flag(Z80_FLAG_S)); NEXT;
    OP(0xF3) core.charge(4); z80_state.iff1 = z80_state.iff2 = 0; NEXT;  // DI
    OP(0xF4) call_if(core, !flag(Z80_FLAG_S)); NEXT;
    OP(0xF5) core.charge(11); core.push_word(z80_state.af.w); NEXT;
    OP(0xF6) core.charge(7); alu_or(core.fetch_byte()); NEXT;
    OP(0xF7) restart(core, 0x30); NEXT;
    OP(0xF8) return_if(core, flag(Z80_FLAG_S)); NEXT;
    OP(0xF9) core.charge(6); SP = HL; NEXT;
    OP(0xFA) jump_if(core, flag(Z80_FLAG_S)); NEXT;
    OP(0xFB) core.charge(4); z80_state.iff1 = z80_state.iff2 = 1; NEXT;  // EI; see accept_interrupt
    OP(0xFC) call_if(core, flag(Z80_FLAG_S)); NEXT;
    OP(0xFD) ++fetches; core.do_indexed_instruction(z80_state.iy); NEXT;
    OP(0xFE) core.charge(7); alu_cp(core.fetch_byte()); NEXT;
    OP(0xFF) restart(core, 0x38); NEXT;

interrupt:
    count_fetches(fetches);
    fetches = 0;
    core.publish();
    accept_interrupt(op);
    core.adopt();
    if (static_cast<int64_t>(core.t_states) < look_up_at)
        DISPATCH();

look_up:
    if (static_cast<int64_t>(core.t_states) >= budget_end)
        goto budget_spent;
    // Stops before the instruction at PC when it is the armed breakpoint.
    if (breakpoint_armed && core.pc == breakpoint)
        goto at_breakpoint;
    DISPATCH();

at_breakpoint:
    core.publish();
    count_fetches(fetches);
    // Stopped before the instruction: what this call has not spent is withdrawn.
    loop_continuous = budget - static_cast<int64_t>(z80_state.t_states - start) - cycles;
    z80_state.breakpoint_reached = 1;
    return 1;

budget_spent:
    core.publish();
    count_fetches(fetches);
    loop_continuous = budget - static_cast<int64_t>(z80_state.t_states - start);
    return 0;
}
#pragma GCC diagnostic pop

#undef NEXT
#undef DISPATCH
#undef OPCODE_ROW
#undef OP
