// DD and FD groups: the instructions on IX or IY, their 8-bit halves and (IX+d)/(IY+d),
// and the DDCB/FDCB bit group. One routine serves both index registers.
#include "z80/cpu_internal.h"

namespace z80cpu {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"

// DDCB/FDCB: displacement, then the operation byte. Rotates, shifts, RES and SET write the
// result back to memory and, when the low three bits name a register, copy it there too.
// BIT copies F5/F3 from the byte only in those register-naming forms.
[[gnu::always_inline]] inline void Core::do_indexed_bit_instruction(uint16_t index)
{
    // The displacement byte sits before the operation byte, so the address has to be formed before
    // the switch fetches again; swapping the two fetches would take the operation for a
    // displacement. Holding the address in a constant also lets one case read and write the same
    // cell without fetching twice.
    const uint16_t address = fetch_indexed_address(index);
    uint8_t v;
    // The operation byte splits into three fields. Bits 7-6 pick the family (00 rotate or shift,
    // 01 BIT, 10 RES, 11 SET), bits 5-3 pick the kind of shift or the bit number, and bits 2-0
    // name the register for the copy, with 6 meaning none. 0xCE is 11 001 110, so SET 1 in memory
    // only. All 256 values have a case, which is why there is no default and v is set on each
    // path.
    switch (fetch_byte()) {
    // RLC, 0x00 to 0x07: bit 7 moves round into bit 0 and into carry, so 0x81 becomes 0x03 with
    // carry set. The 23 T-states cover the whole four-byte instruction, prefix included. The
    // memory write uses the same v that the register receives, so both end up equal.
    case 0x00: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x01: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x02: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x03: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); E = v; break;
    // H here is the plain H register, not the high half of IX or IY. The index register itself is
    // never changed by this group, since only its value was passed in.
    case 0x04: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x05: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); L = v; break;
    // Low bits 6 name no register, so the result goes to memory alone. This is the form that
    // assemblers write as RLC (IX+d), and the same slot recurs at every eighth code in the
    // write-back families.
    case 0x06: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); break;
    case 0x07: charge(23); v = op_rlc(read_byte(address)); write_byte(address, v); A = v; break;
    // RRC, 0x08 to 0x0F: the mirror of RLC, with bit 0 going to bit 7 and to carry. 0x01 becomes
    // 0x80 with carry set.
    case 0x08: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x09: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x0A: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x0B: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x0C: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x0D: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x0E: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); break;
    case 0x0F: charge(23); v = op_rrc(read_byte(address)); write_byte(address, v); A = v; break;
    // RL, 0x10 to 0x17: a nine-bit rotate through carry, so the old carry enters bit 0 and the old
    // bit 7 becomes the new carry. 0x80 with carry clear gives 0x00 with carry set, where RLC
    // would give 0x01.
    case 0x10: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x11: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x12: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x13: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x14: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x15: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x16: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); break;
    case 0x17: charge(23); v = op_rl(read_byte(address)); write_byte(address, v); A = v; break;
    // RR, 0x18 to 0x1F: the old carry enters bit 7 and bit 0 leaves into carry. 0x01 with carry
    // set gives 0x80 and carry stays set.
    case 0x18: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x19: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x1A: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x1B: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x1C: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x1D: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x1E: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); break;
    case 0x1F: charge(23); v = op_rr(read_byte(address)); write_byte(address, v); A = v; break;
    // SLA, 0x20 to 0x27: bit 0 is filled with zero and bit 7 goes to carry, so 0xC0 becomes 0x80
    // with carry set.
    case 0x20: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x21: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x22: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x23: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x24: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x25: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x26: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); break;
    case 0x27: charge(23); v = op_sla(read_byte(address)); write_byte(address, v); A = v; break;
    // SRA, 0x28 to 0x2F: bit 7 keeps its value so that a signed byte keeps its sign. 0x82 becomes
    // 0xC1, while SRL would give 0x41.
    case 0x28: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x29: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x2A: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x2B: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x2C: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x2D: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x2E: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); break;
    case 0x2F: charge(23); v = op_sra(read_byte(address)); write_byte(address, v); A = v; break;
    // SLL, 0x30 to 0x37: the undocumented Z80 shift that works like SLA but fills bit 0 with one,
    // so 0x40 becomes 0x81 with carry clear.
    case 0x30: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x31: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x32: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x33: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x34: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x35: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x36: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); break;
    case 0x37: charge(23); v = op_sll(read_byte(address)); write_byte(address, v); A = v; break;
    // SRL, 0x38 to 0x3F: bit 7 is filled with zero and bit 0 goes to carry. 0x81 becomes 0x40 with
    // carry set.
    case 0x38: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); B = v; break;
    case 0x39: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); C = v; break;
    case 0x3A: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); D = v; break;
    case 0x3B: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); E = v; break;
    case 0x3C: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); H = v; break;
    case 0x3D: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); L = v; break;
    case 0x3E: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); break;
    case 0x3F: charge(23); v = op_srl(read_byte(address)); write_byte(address, v); A = v; break;
    // BIT, 0x40 to 0x7F, only tests: nothing is written to memory or to a register, so these cost
    // 20 where the write-back forms cost 23. The first argument of op_bit is the bit number from
    // bits 5-3 of the code. The eight codes for one bit read the same cell, and seven of them are
    // the register-naming forms that hand the byte over again as the source of F5 and F3.
    case 0x40: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    case 0x41: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    case 0x42: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    case 0x43: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    case 0x44: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    case 0x45: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    // The memory-only form passes 0 as the third argument, so the byte's own bits 5 and 3 do not
    // reach F5 and F3. Folding this case into its seven neighbours would change the flags: for a
    // byte of 0x28 they pass both bits on and this one passes neither.
    case 0x46: charge(20); v = read_byte(address); op_bit(0, v, 0); break;
    case 0x47: charge(20); v = read_byte(address); op_bit(0, v, v); break;
    case 0x48: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x49: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x4A: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x4B: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x4C: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x4D: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x4E: charge(20); v = read_byte(address); op_bit(1, v, 0); break;
    case 0x4F: charge(20); v = read_byte(address); op_bit(1, v, v); break;
    case 0x50: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x51: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x52: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x53: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x54: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x55: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x56: charge(20); v = read_byte(address); op_bit(2, v, 0); break;
    case 0x57: charge(20); v = read_byte(address); op_bit(2, v, v); break;
    case 0x58: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x59: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x5A: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x5B: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x5C: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x5D: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x5E: charge(20); v = read_byte(address); op_bit(3, v, 0); break;
    case 0x5F: charge(20); v = read_byte(address); op_bit(3, v, v); break;
    case 0x60: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x61: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x62: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x63: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x64: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x65: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x66: charge(20); v = read_byte(address); op_bit(4, v, 0); break;
    case 0x67: charge(20); v = read_byte(address); op_bit(4, v, v); break;
    case 0x68: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x69: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x6A: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x6B: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x6C: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x6D: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x6E: charge(20); v = read_byte(address); op_bit(5, v, 0); break;
    case 0x6F: charge(20); v = read_byte(address); op_bit(5, v, v); break;
    case 0x70: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    case 0x71: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    case 0x72: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    case 0x73: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    case 0x74: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    case 0x75: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    case 0x76: charge(20); v = read_byte(address); op_bit(6, v, 0); break;
    case 0x77: charge(20); v = read_byte(address); op_bit(6, v, v); break;
    // Bit 7 is the sign bit. On the Z80 a BIT 7 test that finds it set also sets S, which the
    // lower bit numbers do not do.
    case 0x78: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    case 0x79: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    case 0x7A: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    case 0x7B: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    case 0x7C: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    case 0x7D: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    case 0x7E: charge(20); v = read_byte(address); op_bit(7, v, 0); break;
    case 0x7F: charge(20); v = read_byte(address); op_bit(7, v, v); break;
    // RES, 0x80 to 0xBF, clears one bit with a plain mask and leaves F alone, unlike the shifts,
    // which go through the op_ helpers. The mask is all ones except bit n, where n is bits 5-3 of
    // the code: 0xAE has n = 5, so the mask is 0xDF and a byte of 0xFF becomes 0xDF.
    case 0x80: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); B = v; break;
    case 0x81: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); C = v; break;
    case 0x82: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); D = v; break;
    case 0x83: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); E = v; break;
    case 0x84: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); H = v; break;
    case 0x85: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); L = v; break;
    // The cell is written back even when the bit was already clear, so a RES is a real write as
    // far as write_byte is concerned. Skipping it when v has not changed would alter what the
    // memory side sees.
    case 0x86: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); break;
    case 0x87: charge(23); v = read_byte(address) & 0xFE; write_byte(address, v); A = v; break;
    case 0x88: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); B = v; break;
    case 0x89: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); C = v; break;
    case 0x8A: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); D = v; break;
    case 0x8B: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); E = v; break;
    case 0x8C: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); H = v; break;
    case 0x8D: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); L = v; break;
    case 0x8E: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); break;
    case 0x8F: charge(23); v = read_byte(address) & 0xFD; write_byte(address, v); A = v; break;
    case 0x90: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); B = v; break;
    case 0x91: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); C = v; break;
    case 0x92: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); D = v; break;
    case 0x93: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); E = v; break;
    case 0x94: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); H = v; break;
    case 0x95: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); L = v; break;
    case 0x96: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); break;
    case 0x97: charge(23); v = read_byte(address) & 0xFB; write_byte(address, v); A = v; break;
    case 0x98: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); B = v; break;
    case 0x99: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); C = v; break;
    case 0x9A: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); D = v; break;
    case 0x9B: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); E = v; break;
    case 0x9C: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); H = v; break;
    case 0x9D: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); L = v; break;
    case 0x9E: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); break;
    case 0x9F: charge(23); v = read_byte(address) & 0xF7; write_byte(address, v); A = v; break;
    case 0xA0: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); B = v; break;
    case 0xA1: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); C = v; break;
    case 0xA2: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); D = v; break;
    case 0xA3: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); E = v; break;
    case 0xA4: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); H = v; break;
    case 0xA5: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); L = v; break;
    case 0xA6: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); break;
    case 0xA7: charge(23); v = read_byte(address) & 0xEF; write_byte(address, v); A = v; break;
    case 0xA8: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); B = v; break;
    case 0xA9: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); C = v; break;
    case 0xAA: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); D = v; break;
    case 0xAB: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); E = v; break;
    case 0xAC: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); H = v; break;
    case 0xAD: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); L = v; break;
    case 0xAE: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); break;
    case 0xAF: charge(23); v = read_byte(address) & 0xDF; write_byte(address, v); A = v; break;
    case 0xB0: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); B = v; break;
    case 0xB1: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); C = v; break;
    case 0xB2: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); D = v; break;
    case 0xB3: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); E = v; break;
    case 0xB4: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); H = v; break;
    case 0xB5: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); L = v; break;
    case 0xB6: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); break;
    case 0xB7: charge(23); v = read_byte(address) & 0xBF; write_byte(address, v); A = v; break;
    case 0xB8: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); B = v; break;
    case 0xB9: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); C = v; break;
    case 0xBA: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); D = v; break;
    case 0xBB: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); E = v; break;
    case 0xBC: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); H = v; break;
    case 0xBD: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); L = v; break;
    case 0xBE: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); break;
    case 0xBF: charge(23); v = read_byte(address) & 0x7F; write_byte(address, v); A = v; break;
    // SET, 0xC0 to 0xFF, is the counterpart of RES: it ORs in 1 << n and also leaves F alone. 0xDE
    // has n = 3, so the mask is 0x08 and 0xF0 becomes 0xF8. The register-naming forms receive the
    // whole changed byte, not just the bit.
    case 0xC0: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); B = v; break;
    case 0xC1: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); C = v; break;
    case 0xC2: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); D = v; break;
    case 0xC3: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); E = v; break;
    case 0xC4: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); H = v; break;
    case 0xC5: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); L = v; break;
    case 0xC6: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); break;
    case 0xC7: charge(23); v = read_byte(address) | 0x01; write_byte(address, v); A = v; break;
    case 0xC8: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); B = v; break;
    case 0xC9: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); C = v; break;
    case 0xCA: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); D = v; break;
    case 0xCB: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); E = v; break;
    case 0xCC: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); H = v; break;
    case 0xCD: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); L = v; break;
    case 0xCE: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); break;
    case 0xCF: charge(23); v = read_byte(address) | 0x02; write_byte(address, v); A = v; break;
    case 0xD0: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); B = v; break;
    case 0xD1: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); C = v; break;
    case 0xD2: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); D = v; break;
    case 0xD3: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); E = v; break;
    case 0xD4: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); H = v; break;
    case 0xD5: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); L = v; break;
    case 0xD6: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); break;
    case 0xD7: charge(23); v = read_byte(address) | 0x04; write_byte(address, v); A = v; break;
    case 0xD8: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); B = v; break;
    case 0xD9: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); C = v; break;
    case 0xDA: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); D = v; break;
    case 0xDB: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); E = v; break;
    case 0xDC: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); H = v; break;
    case 0xDD: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); L = v; break;
    case 0xDE: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); break;
    case 0xDF: charge(23); v = read_byte(address) | 0x08; write_byte(address, v); A = v; break;
    case 0xE0: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); B = v; break;
    case 0xE1: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); C = v; break;
    case 0xE2: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); D = v; break;
    case 0xE3: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); E = v; break;
    case 0xE4: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); H = v; break;
    case 0xE5: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); L = v; break;
    case 0xE6: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); break;
    case 0xE7: charge(23); v = read_byte(address) | 0x10; write_byte(address, v); A = v; break;
    case 0xE8: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); B = v; break;
    case 0xE9: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); C = v; break;
    case 0xEA: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); D = v; break;
    case 0xEB: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); E = v; break;
    case 0xEC: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); H = v; break;
    case 0xED: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); L = v; break;
    case 0xEE: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); break;
    case 0xEF: charge(23); v = read_byte(address) | 0x20; write_byte(address, v); A = v; break;
    case 0xF0: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); B = v; break;
    case 0xF1: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); C = v; break;
    case 0xF2: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); D = v; break;
    case 0xF3: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); E = v; break;
    case 0xF4: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); H = v; break;
    case 0xF5: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); L = v; break;
    case 0xF6: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); break;
    case 0xF7: charge(23); v = read_byte(address) | 0x40; write_byte(address, v); A = v; break;
    case 0xF8: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); B = v; break;
    case 0xF9: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); C = v; break;
    case 0xFA: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); D = v; break;
    case 0xFB: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); E = v; break;
    case 0xFC: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); H = v; break;
    case 0xFD: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); L = v; break;
    case 0xFE: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); break;
    case 0xFF: charge(23); v = read_byte(address) | 0x80; write_byte(address, v); A = v; break;
    }
}

// Runs one instruction whose DD or FD prefix has already been consumed. The caller picks the
// register by passing IX or IY as xy, and since it is a reference, results land straight in that
// register. There are cases only for codes that in the unprefixed set use HL, H, L or (HL), plus
// the CB prefix; the rest go to the default, which treats the prefix as a separate step.
[[gnu::always_inline]] void Core::do_indexed_instruction(Z80Pair& xy)
{
    // XH and XL are references into xy, so writing one changes the matching byte of xy.w and the
    // reverse. With xy.w = 0x12FF, INC XL gives 0x1200, because a byte wraps without carrying into
    // XH, while INC XY gives 0x1300.
    uint8_t& XH = xy.b.h;
    uint8_t& XL = xy.b.l;

    // PC stands just past the prefix on entry and past the operation byte after this fetch.
    // Operands are taken by further fetches inside the cases, so each case must consume exactly
    // the bytes its instruction has, or the next instruction would start in the wrong place. The
    // charges below include the 4 T-states of the prefix: a plain register operation costs 8, not
    // 4.
    switch (fetch_byte()) {
    // The index register is both destination and first operand, so it is passed explicitly; the ED
    // group's alu_adc_word and alu_sbc_word take only the second operand.
    case 0x09: charge(15); alu_add_word(xy.w, z80_state.bc.w); break;
    case 0x19: charge(15); alu_add_word(xy.w, z80_state.de.w); break;
    // LD XY,nn takes the word in the code stream as the value itself. DD 21 34 12 loads 0x1234,
    // low byte first.
    case 0x21: charge(14); xy.w = fetch_word(); break;
    // Here the fetched word is an address, not a value: the register is stored in the two bytes
    // that start there. Code 0x2A below is the matching load.
    case 0x22: charge(20); write_word(fetch_word(), xy.w); break;
    // The 16-bit INC and DEC leave F alone on the Z80, so a bare ++ or -- is enough and no alu_
    // helper is called. 0xFFFF wraps to 0x0000 with no trace in the flags, and 0x2B wraps the
    // other way.
    case 0x23: charge(10); ++xy.w; break;
    // The 8-bit INC and DEC do set flags, hence the helpers. They return the new value, which has
    // to be stored back in the half.
    case 0x24: charge(8); XH = alu_inc(XH); break;
    case 0x25: charge(8); XH = alu_dec(XH); break;
    case 0x26: charge(11); XH = fetch_byte(); break;
    // The prefix replaces both mentions of HL in ADD HL,HL, so this doubles the index register
    // instead of adding HL to it. 0x8001 becomes 0x0002 with carry set.
    case 0x29: charge(15); alu_add_word(xy.w, xy.w); break;
    // Two steps of indirection: the word after the opcode is an address, and the register is
    // loaded from the two bytes found there.
    case 0x2A: charge(20); xy.w = read_word(fetch_word()); break;
    case 0x2B: charge(10); --xy.w; break;
    case 0x2C: charge(8); XL = alu_inc(XL); break;
    case 0x2D: charge(8); XL = alu_dec(XL); break;
    case 0x2E: charge(11); XL = fetch_byte(); break;
    case 0x34: {
        charge(23);
        // The address is kept because fetch_indexed_address consumes the displacement byte.
        // Calling it once for the read and again for the write would take the first byte of the
        // next instruction as a second displacement. The displacement is signed: with 0x8000 in
        // the register, 0xFE reaches 0x7FFE.
        const uint16_t address = fetch_indexed_address(xy.w);
        write_byte(address, alu_inc(read_byte(address)));
        break;
    }
    case 0x35: {
        charge(23);
        // Same shape as INC (XY+d): one fetch of the displacement, then read, change and write on
        // that one address. The cost is 23 rather than 19 because memory is accessed twice.
        const uint16_t address = fetch_indexed_address(xy.w);
        write_byte(address, alu_dec(read_byte(address)));
        break;
    }
    case 0x36: {  // LD (XY+d),n: the displacement comes before the value
        charge(19);
        // The address is taken in a statement of its own because C++ does not fix the order in
        // which the arguments of one call are evaluated. With both fetches inside write_byte the
        // displacement and the value could be swapped. DD 36 05 2A with 0x4000 in IX stores 0x2A
        // at 0x4005.
        const uint16_t address = fetch_indexed_address(xy.w);
        write_byte(address, fetch_byte());
        break;
    }
    case 0x39: charge(15); alu_add_word(xy.w, SP); break;
    // Codes 0x44 to 0x7E are the 8-bit loads, laid out as 01 ddd sss. Slot 4 means XH, 5 means XL
    // and 6 means (XY+d). Codes with none of these slots, such as 0x41 for LD B,C, have no case
    // and reach the default, where the prefix has no effect on them.
    case 0x44: charge(8); B = XH; break;
    case 0x45: charge(8); B = XL; break;
    // The memory forms are three bytes long: prefix, opcode and displacement. The displacement is
    // fetched as the argument is evaluated, so PC is past the instruction before the read takes
    // place.
    case 0x46: charge(19); B = read_byte(fetch_indexed_address(xy.w)); break;
    case 0x4C: charge(8); C = XH; break;
    case 0x4D: charge(8); C = XL; break;
    case 0x4E: charge(19); C = read_byte(fetch_indexed_address(xy.w)); break;
    case 0x54: charge(8); D = XH; break;
    case 0x55: charge(8); D = XL; break;
    case 0x56: charge(19); D = read_byte(fetch_indexed_address(xy.w)); break;
    case 0x5C: charge(8); E = XH; break;
    case 0x5D: charge(8); E = XL; break;
    case 0x5E: charge(19); E = read_byte(fetch_indexed_address(xy.w)); break;
    case 0x60: charge(8); XH = B; break;
    case 0x61: charge(8); XH = C; break;
    case 0x62: charge(8); XH = D; break;
    case 0x63: charge(8); XH = E; break;
    // Nothing moves, but the case is needed so that prefix and opcode finish together as one
    // instruction of 8 T-states. Without it the default would split them into a bare prefix and a
    // separate LD H,H.
    case 0x64: charge(8); break;  // LD XH,XH
    case 0x65: charge(8); XH = XL; break;
    // When the other operand is (XY+d), H and L keep their plain meaning, so this loads the real H
    // and not XH. Compare 0x65 just above, where both sides are halves of the index register. The
    // same holds for 0x6E, 0x74 and 0x75.
    case 0x66: charge(19); H = read_byte(fetch_indexed_address(xy.w)); break;
    case 0x67: charge(8); XH = A; break;
    case 0x68: charge(8); XL = B; break;
    case 0x69: charge(8); XL = C; break;
    case 0x6A: charge(8); XL = D; break;
    case 0x6B: charge(8); XL = E; break;
    // Copies within the register are safe to do directly, as a single byte is read and then
    // written; 0x1234 becomes 0x1212.
    case 0x6C: charge(8); XL = XH; break;
    case 0x6D: charge(8); break;  // LD XL,XL
    case 0x6E: charge(19); L = read_byte(fetch_indexed_address(xy.w)); break;
    case 0x6F: charge(8); XL = A; break;
    // Stores mirror the loads above and leave F alone. The base register is only read, so a run of
    // stores with different displacements can share one base.
    case 0x70: charge(19); write_byte(fetch_indexed_address(xy.w), B); break;
    case 0x71: charge(19); write_byte(fetch_indexed_address(xy.w), C); break;
    case 0x72: charge(19); write_byte(fetch_indexed_address(xy.w), D); break;
    case 0x73: charge(19); write_byte(fetch_indexed_address(xy.w), E); break;
    case 0x74: charge(19); write_byte(fetch_indexed_address(xy.w), H); break;
    case 0x75: charge(19); write_byte(fetch_indexed_address(xy.w), L); break;
    // Code 0x76 is absent between this case and the one before because it is HALT, not a load from
    // (HL) to (HL). After a prefix it therefore goes to the default and runs as a plain HALT.
    case 0x77: charge(19); write_byte(fetch_indexed_address(xy.w), A); break;
    case 0x7C: charge(8); A = XH; break;
    case 0x7D: charge(8); A = XL; break;
    case 0x7E: charge(19); A = read_byte(fetch_indexed_address(xy.w)); break;
    // Codes 0x84 to 0xBE are the 8-bit arithmetic on A, laid out as 10 ooo sss with ooo in the
    // order ADD, ADC, SUB, SBC, AND, XOR, OR, CP. 0x9E is 10 011 110, so SBC A,(XY+d). A is the
    // implied first operand and destination inside the alu_ helpers, which is why nothing is
    // assigned here.
    case 0x84: charge(8); alu_add(XH); break;
    case 0x85: charge(8); alu_add(XL); break;
    case 0x86: charge(19); alu_add(read_byte(fetch_indexed_address(xy.w))); break;
    // ADC also adds the carry left in F by an earlier instruction, so nothing in this path may
    // touch F before the helper runs. SBC below depends on it in the same way.
    case 0x8C: charge(8); alu_adc(XH); break;
    case 0x8D: charge(8); alu_adc(XL); break;
    case 0x8E: charge(19); alu_adc(read_byte(fetch_indexed_address(xy.w))); break;
    case 0x94: charge(8); alu_sub(XH); break;
    case 0x95: charge(8); alu_sub(XL); break;
    case 0x96: charge(19); alu_sub(read_byte(fetch_indexed_address(xy.w))); break;
    case 0x9C: charge(8); alu_sbc(XH); break;
    case 0x9D: charge(8); alu_sbc(XL); break;
    case 0x9E: charge(19); alu_sbc(read_byte(fetch_indexed_address(xy.w))); break;
    case 0xA4: charge(8); alu_and(XH); break;
    case 0xA5: charge(8); alu_and(XL); break;
    case 0xA6: charge(19); alu_and(read_byte(fetch_indexed_address(xy.w))); break;
    // XOR comes before OR in the opcode order, so the two groups should not be swapped to match
    // the usual way of listing them.
    case 0xAC: charge(8); alu_xor(XH); break;
    case 0xAD: charge(8); alu_xor(XL); break;
    case 0xAE: charge(19); alu_xor(read_byte(fetch_indexed_address(xy.w))); break;
    case 0xB4: charge(8); alu_or(XH); break;
    case 0xB5: charge(8); alu_or(XL); break;
    case 0xB6: charge(19); alu_or(read_byte(fetch_indexed_address(xy.w))); break;
    // CP works out the flags of a subtraction from A but leaves A as it was; with A equal to the
    // operand, Z is set. Using alu_sub here would give the same Z but destroy A.
    case 0xBC: charge(8); alu_cp(XH); break;
    case 0xBD: charge(8); alu_cp(XL); break;
    case 0xBE: charge(19); alu_cp(read_byte(fetch_indexed_address(xy.w))); break;
    // No charge is made here because each case of the bit group charges the full cost, prefixes
    // included; adding one would count the time twice. The register goes over by value, so the bit
    // group works on a copy of the base address.
    case 0xCB: do_indexed_bit_instruction(xy.w); break;
    // Takes the word at SP and moves SP up by two, leaving F alone. Together with 0xE5 it saves
    // and restores the index register.
    case 0xE1: charge(14); xy.w = pop_word(); break;
    case 0xE3: {  // EX (SP),XY: both stack bytes are read before either is written
        charge(23);
        // The old stack word is held in a local because the write below overwrites it. Plain reads
        // and writes at SP are used instead of pop_word and push_word, so SP itself does not move.
        // With 0x1111 in the register and 0x2222 on the stack, the two values simply change
        // places.
        const uint16_t top = read_word(SP);
        write_word(SP, xy.w);
        xy.w = top;
        break;
    }
    case 0xE5: charge(15); push_word(xy.w); break;
    // The mnemonic JP (XY) suggests a memory read, but the jump goes to the value of the register
    // itself. No displacement follows the opcode, so none may be fetched.
    case 0xE9: charge(8); pc = xy.w; break;
    // Only the stack pointer changes; the memory it points to is neither read nor written, and F
    // stays as it was.
    case 0xF9: charge(10); SP = xy.w; break;
    // Any code that does not involve HL, H, L or (HL) ends up here, as do a second DD or FD, the
    // ED prefix and EX DE,HL (0xEB), which still swaps the real HL. With the prefix at 0x8000, the
    // fetch has left PC at 0x8002, and the decrement puts it at 0x8001, on the byte to be run
    // next. In DD FD 21 34 12 the DD is thus used up alone and FD 21 then loads IY with 0x1234.
    default:
        // The prefix alone: 4 T-states, and the byte after it runs as an instruction of its
        // own on the next turn of the loop.
        --pc;
        // Only the prefix is paid for, since the following instruction charges its own time when
        // it runs. DD 41 comes to 4 for the prefix and 4 for LD B,C, the same 8 that the two-byte
        // register forms above charge at once.
        charge(4);
        break;
    }
}
#pragma GCC diagnostic pop

}  // namespace z80cpu
