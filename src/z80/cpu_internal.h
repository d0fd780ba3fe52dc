// What the parts of the interpreter share: the flag tables, the Core that holds PC and the time
// with its byte and word helpers, and the arithmetic, logic and rotate operations on z80_state.
// Internal to src/z80/cpu*.cpp.
//
// Time (see z80.h): every instruction charges its T-states first, right after its opcode
// bytes, so the devices it reaches see the time at which it ends.
//
// The helpers are forced inline: in the interpreter's big switches the compiler would otherwise
// keep many of them as calls, which cost more than the work they do.
#pragma once

#include <array>
#include <cstdint>

#include "z80/z80.h"
#include "z80/z80_bus.h"

namespace z80cpu {

// --- Flag tables ------------------------------------------------------------------------------

// Indexed by (bit of the first operand) * 4 + (bit of the second) * 2 + (bit of the result):
// bit 3 (bit 11 for words) for the half-carry tables, bit 7 (bit 15) for sign/carry/overflow.
constexpr uint8_t half_carry_table[8] = {0x00, 0x00, 0x10, 0x00, 0x10, 0x00, 0x10, 0x10};
constexpr uint8_t sign_carry_overflow_table[8] = {0x00, 0x84, 0x01, 0x80, 0x01, 0x80, 0x05, 0x81};
constexpr uint8_t subtract_half_carry_table[8] = {0x00, 0x10, 0x10, 0x10, 0x00, 0x00, 0x00, 0x10};
constexpr uint8_t subtract_sign_carry_overflow_table[8] = {0x00, 0x81, 0x01, 0x85,
                                                           0x04, 0x80, 0x00, 0x81};

constexpr uint8_t FLAGS_SZ_PV = Z80_FLAG_S | Z80_FLAG_Z | Z80_FLAG_PV;
constexpr uint8_t FLAGS_53 = Z80_FLAG_F5 | Z80_FLAG_F3;

namespace detail {
constexpr std::array<uint8_t, 256> make_table(int kind)
{
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int ones = 0;
        for (int b = 0; b < 8; ++b)
            ones += (v >> b) & 1;
        const uint8_t parity = (ones & 1) ? 0 : 1;
        const uint8_t sz53 = static_cast<uint8_t>((v & 0xA8) | (v == 0 ? Z80_FLAG_Z : 0));
        switch (kind) {
        case 0:  // parity
            t[v] = parity;
            break;
        case 1:  // S, Z, F5, F3
            t[v] = sz53;
            break;
        case 2:  // S, Z, F5, F3, P/V = parity
            t[v] = static_cast<uint8_t>(sz53 | (parity ? Z80_FLAG_PV : 0));
            break;
        case 3:  // INC giving v: H when the low nibble wrapped to 0, P/V when 0x7F became 0x80
            t[v] = static_cast<uint8_t>(sz53 | ((v & 0x0F) == 0 ? Z80_FLAG_H : 0) |
                                        (v == 0x80 ? Z80_FLAG_PV : 0));
            break;
        default:  // DEC giving v: H when the low nibble borrowed, P/V when 0x80 became 0x7F
            t[v] = static_cast<uint8_t>(sz53 | Z80_FLAG_N | ((v & 0x0F) == 0x0F ? Z80_FLAG_H : 0) |
                                        (v == 0x7F ? Z80_FLAG_PV : 0));
            break;
        }
    }
    return t;
}
}  // namespace detail

// 1 where the byte has an even number of 1 bits.
constexpr std::array<uint8_t, 256> parity_table = detail::make_table(0);
constexpr std::array<uint8_t, 256> sz53_table = detail::make_table(1);
constexpr std::array<uint8_t, 256> sz53p_table = detail::make_table(2);
// Flags of INC and DEC by their 8-bit result (C is kept by the instruction).
constexpr std::array<uint8_t, 256> inc_flags_table = detail::make_table(3);
constexpr std::array<uint8_t, 256> dec_flags_table = detail::make_table(4);

// --- Registers, time, bytes and words ----------------------------------------------------------

// The registers by their names, as the decoders' cases use them.
inline uint8_t& A = z80_state.af.b.h;
inline uint8_t& F = z80_state.af.b.l;
inline uint8_t& B = z80_state.bc.b.h;
inline uint8_t& C = z80_state.bc.b.l;
inline uint8_t& D = z80_state.de.b.h;
inline uint8_t& E = z80_state.de.b.l;
inline uint8_t& H = z80_state.hl.b.h;
inline uint8_t& L = z80_state.hl.b.l;
inline uint16_t& BC = z80_state.bc.w;
inline uint16_t& DE = z80_state.de.w;
inline uint16_t& HL = z80_state.hl.w;
inline uint16_t& SP = z80_state.sp;

// Bits 0-6 of R count opcode fetches; bit 7 is only changed by LD R,A.
[[gnu::always_inline]] inline void count_fetches(unsigned count)
{
    const uint8_t r = z80_state.r;
    z80_state.r = static_cast<uint8_t>((r & 0x80) | ((r + count) & 0x7F));
}

// PC and the T-state count of the instructions being run, a local of the function that runs
// them: so the host keeps both in registers instead of rewriting z80_state at every byte and
// every instruction. z80_state gets them (publish) before anything outside the interpreter can
// look: an access that is not to plain memory, a port, a trap, an interrupt, the return.
// Everything that uses a Core is forced inline into that function; a Core whose address
// escapes to a call would live in memory again.
struct Core {
    uint16_t pc;
    uint64_t t_states;

    [[gnu::always_inline]] static Core from_state() { return {z80_state.pc, z80_state.t_states}; }
    [[gnu::always_inline]] void publish() const
    {
        z80_state.pc = pc;
        z80_state.t_states = t_states;
    }
    // After a call that may move them (a trap, an interrupt, the ED group).
    [[gnu::always_inline]] void adopt()
    {
        pc = z80_state.pc;
        t_states = z80_state.t_states;
    }

    [[gnu::always_inline]] void charge(uint32_t count) { t_states += count; }

    [[gnu::always_inline]] uint8_t read_byte(uint16_t address) const
    {
        const uint8_t* page = bus_read_pages[address >> BUS_PAGE_BITS];
        if (page)
            return page[address & BUS_PAGE_MASK];
        publish();
        return mem_read(address);
    }

    [[gnu::always_inline]] void write_byte(uint16_t address, uint8_t value) const
    {
        uint8_t* page = bus_write_pages[address >> BUS_PAGE_BITS];
        if (page) {
            page[address & BUS_PAGE_MASK] = value;
            return;
        }
        publish();
        mem_write(address, value);
    }

    [[gnu::always_inline]] uint8_t port_in(uint8_t port) const
    {
        publish();
        return z80_in(port);
    }

    [[gnu::always_inline]] void port_out(uint8_t port, uint8_t value) const
    {
        publish();
        z80_out(port, value);
    }

    [[gnu::always_inline]] uint8_t fetch_byte() { return read_byte(pc++); }

    [[gnu::always_inline]] uint16_t fetch_word()
    {
        const uint8_t low = fetch_byte();
        return static_cast<uint16_t>(low | (fetch_byte() << 8));
    }

    // (IX+d) or (IY+d): the signed displacement follows the opcode; the sum wraps at 16 bits.
    [[gnu::always_inline]] uint16_t fetch_indexed_address(uint16_t index)
    {
        return static_cast<uint16_t>(index + static_cast<int8_t>(fetch_byte()));
    }

    [[gnu::always_inline]] uint16_t read_word(uint16_t address) const
    {
        const uint8_t low = read_byte(address);
        return static_cast<uint16_t>(low | (read_byte(static_cast<uint16_t>(address + 1)) << 8));
    }

    [[gnu::always_inline]] void write_word(uint16_t address, uint16_t value) const
    {
        write_byte(address, static_cast<uint8_t>(value));
        write_byte(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value >> 8));
    }

    [[gnu::always_inline]] void push_word(uint16_t value) const
    {
        z80_state.sp = static_cast<uint16_t>(z80_state.sp - 2);
        write_word(z80_state.sp, value);
    }

    [[gnu::always_inline]] uint16_t pop_word() const
    {
        const uint16_t value = read_word(z80_state.sp);
        z80_state.sp = static_cast<uint16_t>(z80_state.sp + 2);
        return value;
    }

    // The prefixed groups (cpu_cb.cpp, cpu_index.cpp, cpu_ed.cpp). Each fetches its own opcode
    // bytes and charges its own T-states; the caller has counted R for both the prefix and the
    // prefixed instruction.
    void do_CB_instruction();
    void do_indexed_instruction(Z80Pair& index_register);
    void do_indexed_bit_instruction(uint16_t index);
    void do_ED_instruction();
};

// --- 8-bit arithmetic and logic on A ----------------------------------------------------------

// Packs bits 3 and 7 of the operands and the result: bits 0-2 index the half-carry tables,
// bits 4-6 the sign/carry/overflow tables.
[[gnu::always_inline]] inline unsigned flag_index(unsigned a, unsigned v, unsigned result)
{
    return ((a & 0x88) >> 1) | ((v & 0x88) >> 2) | ((result & 0x88) >> 3);
}

[[gnu::always_inline]] inline unsigned flag_index_word(unsigned a, unsigned v, unsigned result)
{
    return ((a & 0x8800) >> 9) | ((v & 0x8800) >> 10) | ((result & 0x8800) >> 11);
}

[[gnu::always_inline]] inline void add_with(uint8_t v, unsigned carry)
{
    const unsigned a = A;
    const unsigned result = (a + v + carry) & 0xFF;
    const unsigned idx = flag_index(a, v, result);
    F = static_cast<uint8_t>(sign_carry_overflow_table[idx >> 4] | half_carry_table[idx & 7] |
                                   (result & FLAGS_53) | (result ? 0 : Z80_FLAG_Z));
    A = static_cast<uint8_t>(result);
}

// Sets the flags of A - v - carry and returns the 8-bit difference. F5 and F3 come from the
// difference, or from the operand v for CP.
enum class CopyBits { from_result, from_operand };

[[gnu::always_inline]] inline uint8_t subtract_flags(uint8_t v, unsigned carry,
                                                    CopyBits copy_bits)
{
    const unsigned a = A;
    const unsigned result = (a - v - carry) & 0xFF;
    const unsigned idx = flag_index(a, v, result);
    const unsigned copy = copy_bits == CopyBits::from_result ? result : v;
    F = static_cast<uint8_t>(subtract_sign_carry_overflow_table[idx >> 4] |
                                   subtract_half_carry_table[idx & 7] | Z80_FLAG_N |
                                   (copy & FLAGS_53) | (result ? 0 : Z80_FLAG_Z));
    return static_cast<uint8_t>(result);
}

[[gnu::always_inline]] inline void alu_add(uint8_t v) { add_with(v, 0); }
[[gnu::always_inline]] inline void alu_adc(uint8_t v) { add_with(v, F & Z80_FLAG_C); }
[[gnu::always_inline]]
inline void alu_sub(uint8_t v) { A = subtract_flags(v, 0, CopyBits::from_result); }
[[gnu::always_inline]] inline void alu_sbc(uint8_t v)
{
    A = subtract_flags(v, F & Z80_FLAG_C, CopyBits::from_result);
}
[[gnu::always_inline]]
inline void alu_cp(uint8_t v) { subtract_flags(v, 0, CopyBits::from_operand); }

[[gnu::always_inline]] inline void alu_and(uint8_t v)
{
    A &= v;
    F = static_cast<uint8_t>(sz53p_table[A] | Z80_FLAG_H);
}

[[gnu::always_inline]] inline void alu_or(uint8_t v)
{
    A |= v;
    F = sz53p_table[A];
}

[[gnu::always_inline]] inline void alu_xor(uint8_t v)
{
    A ^= v;
    F = sz53p_table[A];
}

[[gnu::always_inline]] inline uint8_t alu_inc(uint8_t v)
{
    const uint8_t result = static_cast<uint8_t>(v + 1);
    F = static_cast<uint8_t>((F & Z80_FLAG_C) | inc_flags_table[result]);
    return result;
}

[[gnu::always_inline]] inline uint8_t alu_dec(uint8_t v)
{
    const uint8_t result = static_cast<uint8_t>(v - 1);
    F = static_cast<uint8_t>((F & Z80_FLAG_C) | dec_flags_table[result]);
    return result;
}

// --- 16-bit arithmetic ------------------------------------------------------------------------

// ADD HL/IX/IY,rr: S, Z and P/V kept; H from bit 11, C from bit 15, F5/F3 from the high byte.
[[gnu::always_inline]] inline void alu_add_word(uint16_t& target, uint16_t v)
{
    const unsigned a = target;
    const unsigned result = (a + v) & 0xFFFF;
    const unsigned idx = flag_index_word(a, v, result);
    F = static_cast<uint8_t>((F & FLAGS_SZ_PV) |
                                   (sign_carry_overflow_table[idx >> 4] & Z80_FLAG_C) |
                                   half_carry_table[idx & 7] | ((result >> 8) & FLAGS_53));
    target = static_cast<uint16_t>(result);
}

[[gnu::always_inline]] inline void alu_adc_word(uint16_t v)
{
    const unsigned a = z80_state.hl.w;
    const unsigned result = (a + v + (F & Z80_FLAG_C)) & 0xFFFF;
    const unsigned idx = flag_index_word(a, v, result);
    F = static_cast<uint8_t>(sign_carry_overflow_table[idx >> 4] | half_carry_table[idx & 7] |
                                   ((result >> 8) & FLAGS_53) | (result ? 0 : Z80_FLAG_Z));
    z80_state.hl.w = static_cast<uint16_t>(result);
}

[[gnu::always_inline]] inline void alu_sbc_word(uint16_t v)
{
    const unsigned a = z80_state.hl.w;
    const unsigned result = (a - v - (F & Z80_FLAG_C)) & 0xFFFF;
    const unsigned idx = flag_index_word(a, v, result);
    F = static_cast<uint8_t>(subtract_sign_carry_overflow_table[idx >> 4] |
                                   subtract_half_carry_table[idx & 7] | Z80_FLAG_N |
                                   ((result >> 8) & FLAGS_53) | (result ? 0 : Z80_FLAG_Z));
    z80_state.hl.w = static_cast<uint16_t>(result);
}

// --- Rotates, shifts and bit tests (CB group) -------------------------------------------------
// Every rotate and shift rebuilds F: S, Z, F5, F3 and parity from the result, C from the bit
// shifted out, H = N = 0.

[[gnu::always_inline]] inline uint8_t shifted(unsigned result, unsigned carry)
{
    F = static_cast<uint8_t>(sz53p_table[result & 0xFF] | carry);
    return static_cast<uint8_t>(result);
}

[[gnu::always_inline]]
inline uint8_t op_rlc(uint8_t v) { return shifted((v << 1) | (v >> 7), v >> 7); }
[[gnu::always_inline]]
inline uint8_t op_rrc(uint8_t v) { return shifted((v >> 1) | (v << 7), v & 1); }
[[gnu::always_inline]]
inline uint8_t op_rl(uint8_t v) { return shifted((v << 1) | (F & Z80_FLAG_C), v >> 7); }
[[gnu::always_inline]]
inline uint8_t op_rr(uint8_t v) { return shifted((v >> 1) | ((F & Z80_FLAG_C) << 7), v & 1); }
[[gnu::always_inline]] inline uint8_t op_sla(uint8_t v) { return shifted(v << 1, v >> 7); }
[[gnu::always_inline]]
inline uint8_t op_sra(uint8_t v) { return shifted((v >> 1) | (v & 0x80), v & 1); }
[[gnu::always_inline]] inline uint8_t op_sll(uint8_t v) { return shifted((v << 1) | 1, v >> 7); }
[[gnu::always_inline]] inline uint8_t op_srl(uint8_t v) { return shifted(v >> 1, v & 1); }

// BIT b: Z and P/V when the bit is clear, S only for a set bit 7, H = 1, N = 0, C kept;
// F5 and F3 from `copy` (the operand for register forms, 0 for the memory forms).
[[gnu::always_inline]] inline void op_bit(unsigned bit, uint8_t v, uint8_t copy)
{
    const unsigned tested = v & (1u << bit);
    F = static_cast<uint8_t>((F & Z80_FLAG_C) | Z80_FLAG_H | (copy & FLAGS_53) |
                                   (tested ? (tested & Z80_FLAG_S) : (Z80_FLAG_Z | Z80_FLAG_PV)));
}

// --- The prefixed decoders ----------------------------------------------------------------------
// CB and DD/FD are forced inline into the loop (link-time optimisation does it across files):
// the ROM's keyboard scan uses both all the time. The ED group runs out of line on z80_state,
// with a Core of its own: it holds the traps, the block instructions and the rare rest.
void run_ED_instruction();

}  // namespace z80cpu
