// ED group: block transfer, search and I/O, 16-bit arithmetic with carry, 16-bit loads, I/O
// through C, NEG, RETN/RETI, IM, the I and R transfers, RLD/RRD, and the emulator traps
// ED 00 to ED 09. Every other second byte is a no-op that costs no T-states.
#include "z80/cpu_internal.h"

namespace z80cpu {
namespace {

uint8_t& reg_b() { return z80_state.bc.b.h; }
uint8_t reg_c() { return z80_state.bc.b.l; }

// IN r,(C): S, Z and parity from the value, H = N = 0; C, F5 and F3 keep their old values.
uint8_t input_with_flags(const Core& core)
{
    const uint8_t v = core.port_in(reg_c());
    F = static_cast<uint8_t>((F & (Z80_FLAG_C | FLAGS_53)) | (sz53p_table[v] & ~FLAGS_53));
    return v;
}

// LD A,I and LD A,R: S, Z, F5, F3 from the value, P/V = IFF2, C kept, H = N = 0.
void load_a_special(uint8_t v)
{
    A = v;
    F = static_cast<uint8_t>((F & Z80_FLAG_C) | sz53_table[v] |
                                   (z80_state.iff2 ? Z80_FLAG_PV : 0));
}

// RRD/RLD: S, Z, F5, F3 and parity from the new A, H = N = 0, C kept.
void set_digit_flags()
{
    F = static_cast<uint8_t>((F & Z80_FLAG_C) | sz53p_table[A]);
}

// LDI/LDD: S, Z and C kept, H = N = 0, P/V while BC is not 0; F3 is bit 3 and F5 bit 1 of
// A plus the byte moved.
void load_step(const Core& core, int step)
{
    uint16_t& hl = z80_state.hl.w;
    uint16_t& de = z80_state.de.w;
    uint16_t& bc = z80_state.bc.w;
    const uint8_t v = core.read_byte(hl);
    core.write_byte(de, v);
    hl = static_cast<uint16_t>(hl + step);
    de = static_cast<uint16_t>(de + step);
    --bc;
    const unsigned n = A + v;
    F = static_cast<uint8_t>((F & (Z80_FLAG_S | Z80_FLAG_Z | Z80_FLAG_C)) |
                                   (bc ? Z80_FLAG_PV : 0) | (n & Z80_FLAG_F3) |
                                   ((n << 4) & Z80_FLAG_F5));
}

// CPI/CPD: S, Z and H of A minus the byte, N = 1, P/V while BC is not 0, C kept; with
// n = A - byte - H, F3 is bit 3 and F5 bit 1 of n. Returns whether A matched the byte.
bool compare_step(const Core& core, int step)
{
    uint16_t& hl = z80_state.hl.w;
    uint16_t& bc = z80_state.bc.w;
    const unsigned a = A;
    const unsigned v = core.read_byte(hl);
    hl = static_cast<uint16_t>(hl + step);
    --bc;
    const unsigned result = (a - v) & 0xFF;
    const uint8_t half = subtract_half_carry_table[flag_index(a, v, result) & 7];
    const unsigned n = result - (half ? 1 : 0);
    F = static_cast<uint8_t>((F & Z80_FLAG_C) | (result & Z80_FLAG_S) |
                                   (result ? 0 : Z80_FLAG_Z) | half | Z80_FLAG_N |
                                   (bc ? Z80_FLAG_PV : 0) | (n & Z80_FLAG_F3) |
                                   ((n << 4) & Z80_FLAG_F5));
    return result == 0;
}

// INI/IND and OUTI/OUTD: B counts down; Z = (B is 0), N = 1, the other flags are kept.
void set_io_step_flags()
{
    F = static_cast<uint8_t>((F & ~Z80_FLAG_Z) | (reg_b() ? 0 : Z80_FLAG_Z) | Z80_FLAG_N);
}

void input_step(const Core& core, int step)
{
    uint16_t& hl = z80_state.hl.w;
    core.write_byte(hl, core.port_in(reg_c()));
    hl = static_cast<uint16_t>(hl + step);
    --reg_b();
    set_io_step_flags();
}

void output_step(const Core& core, int step)
{
    uint16_t& hl = z80_state.hl.w;
    core.port_out(reg_c(), core.read_byte(hl));
    hl = static_cast<uint16_t>(hl + step);
    --reg_b();
    set_io_step_flags();
}

// LDIR, LDDR, INIR, INDR, OTIR, OTDR: one transfer per step. While the counter has not run
// out, PC goes back onto the instruction, F keeps its value and the step costs 21; the last
// step sets the flags of the single instruction and costs 16.
template <typename Step>
void repeat_step(Core& core, bool last, Step step)
{
    core.charge(last ? 16 : 21);
    const uint8_t f = F;
    step();
    if (!last) {
        F = f;
        core.pc = static_cast<uint16_t>(core.pc - 2);
    }
}

// CPIR, CPDR: the whole search is one step, 21 T-states for each comparison but the last.
void compare_repeat(Core& core, int step)
{
    for (;;) {
        core.charge(16);
        const bool match = compare_step(core, step);
        if (match || z80_state.bc.w == 0)
            return;
        core.charge(5);
    }
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] inline void Core::do_ED_instruction()
{
    const uint8_t op = fetch_byte();
    switch (op) {
    // Emulator traps: the handler does a whole ROM routine's work and may move PC.
    case 0x00: case 0x01: case 0x02: case 0x03: case 0x04:
    case 0x05: case 0x06: case 0x07: case 0x08: case 0x09:
        publish();
        trap_handle(op);
        adopt();
        break;

    case 0x40: charge(11); B = input_with_flags(*this); break;
    case 0x48: charge(11); C = input_with_flags(*this); break;
    case 0x50: charge(11); D = input_with_flags(*this); break;
    case 0x58: charge(11); E = input_with_flags(*this); break;
    case 0x60: charge(11); H = input_with_flags(*this); break;
    case 0x68: charge(11); L = input_with_flags(*this); break;
    case 0x70: charge(11); input_with_flags(*this); break;  // IN (C): flags only
    case 0x78: charge(11); A = input_with_flags(*this); break;

    case 0x41: charge(12); port_out(C, B); break;
    case 0x49: charge(12); port_out(C, C); break;
    case 0x51: charge(12); port_out(C, D); break;
    case 0x59: charge(12); port_out(C, E); break;
    case 0x61: charge(12); port_out(C, H); break;
    case 0x69: charge(12); port_out(C, L); break;
    case 0x71: charge(12); port_out(C, 0); break;
    case 0x79: charge(12); port_out(C, A); break;

    case 0x42: charge(15); alu_sbc_word(BC); break;
    case 0x52: charge(15); alu_sbc_word(DE); break;
    case 0x62: charge(15); alu_sbc_word(HL); break;
    case 0x72: charge(15); alu_sbc_word(SP); break;
    case 0x4A: charge(15); alu_adc_word(BC); break;
    case 0x5A: charge(15); alu_adc_word(DE); break;
    case 0x6A: charge(15); alu_adc_word(HL); break;
    case 0x7A: charge(15); alu_adc_word(SP); break;

    case 0x43: charge(20); write_word(fetch_word(), BC); break;
    case 0x53: charge(20); write_word(fetch_word(), DE); break;
    case 0x63: charge(20); write_word(fetch_word(), HL); break;
    case 0x73: charge(20); write_word(fetch_word(), SP); break;
    case 0x4B: charge(20); BC = read_word(fetch_word()); break;
    case 0x5B: charge(20); DE = read_word(fetch_word()); break;
    case 0x6B: charge(20); HL = read_word(fetch_word()); break;
    case 0x7B: charge(20); SP = read_word(fetch_word()); break;

    case 0x44: case 0x4C: case 0x54: case 0x5C:  // NEG
    case 0x64: case 0x6C: case 0x74: case 0x7C: {
        charge(8);
        const uint8_t v = A;
        A = 0;
        alu_sub(v);
        break;
    }

    case 0x45:  // RETN
        charge(14);
        pc = pop_word();
        z80_state.iff1 = z80_state.iff2;
        break;
    case 0x4D: case 0x55: case 0x5D:  // RETI and the other RETN codes: only the return
    case 0x65: case 0x6D: case 0x75: case 0x7D:
        charge(14);
        pc = pop_word();
        break;

    case 0x46: case 0x66: charge(8); z80_state.interrupt_mode = 0; break;
    case 0x56: case 0x76: charge(8); z80_state.interrupt_mode = 1; break;
    case 0x5E: case 0x7E: charge(8); z80_state.interrupt_mode = 2; break;

    case 0x47: charge(9); z80_state.i = A; break;
    case 0x4F: charge(9); z80_state.r = A; ++z80_r_uses; break;
    case 0x57: charge(9); load_a_special(z80_state.i); break;
    case 0x5F: charge(9); load_a_special(z80_state.r); ++z80_r_uses; break;

    case 0x67: {  // RRD
        charge(18);
        const uint8_t v = read_byte(HL);
        write_byte(HL, static_cast<uint8_t>((A << 4) | (v >> 4)));
        A = static_cast<uint8_t>((A & 0xF0) | (v & 0x0F));
        set_digit_flags();
        break;
    }
    case 0x6F: {  // RLD
        charge(18);
        const uint8_t v = read_byte(HL);
        write_byte(HL, static_cast<uint8_t>((v << 4) | (A & 0x0F)));
        A = static_cast<uint8_t>((A & 0xF0) | (v >> 4));
        set_digit_flags();
        break;
    }

    case 0xA0: charge(16); load_step(*this, 1); break;    // LDI
    case 0xA8: charge(16); load_step(*this, -1); break;   // LDD
    case 0xA1: charge(16); compare_step(*this, 1); break;   // CPI
    case 0xA9: charge(16); compare_step(*this, -1); break;  // CPD
    case 0xA2: charge(16); input_step(*this, 1); break;     // INI
    case 0xAA: charge(16); input_step(*this, -1); break;    // IND
    case 0xA3: charge(16); output_step(*this, 1); break;    // OUTI
    case 0xAB: charge(16); output_step(*this, -1); break;   // OUTD

    case 0xB0: repeat_step(*this, BC == 1, [this] { load_step(*this, 1); }); break;    // LDIR
    case 0xB8: repeat_step(*this, BC == 1, [this] { load_step(*this, -1); }); break;   // LDDR
    case 0xB1: compare_repeat(*this, 1); break;                             // CPIR
    case 0xB9: compare_repeat(*this, -1); break;                            // CPDR
    case 0xB2: repeat_step(*this, B == 1, [this] { input_step(*this, 1); }); break;    // INIR
    case 0xBA: repeat_step(*this, B == 1, [this] { input_step(*this, -1); }); break;   // INDR
    case 0xB3: repeat_step(*this, B == 1, [this] { output_step(*this, 1); }); break;   // OTIR
    case 0xBB: repeat_step(*this, B == 1, [this] { output_step(*this, -1); }); break;  // OTDR

    default:  // not an instruction here: both bytes consumed, no time charged
        break;
    }
}

#pragma GCC diagnostic pop

void run_ED_instruction()
{
    Core core = Core::from_state();
    core.do_ED_instruction();
    core.publish();
}

}  // namespace z80cpu
