// What the prefixed groups settle beyond their timing: index addressing, the undocumented
// index forms and DDCB register copies, CB and ED flags, block instructions, traps, and the
// time a device sees.
#include "z80_test_support.h"

namespace {

// --- DD / FD ----------------------------------------------------------------------------------

TEST_F(Z80Test, PrefixAloneLetsTheNextByteRunAsItsOwnInstruction)
{
    // A prefix that does not apply to the next byte runs as a 4 T-state instruction and leaves PC
    // on that byte. Here DD gives way to FD, so 21h loads IY and IX keeps its 6000h.
    load({0xDD, 0xFD, 0x21, 0x34, 0x12, 0xDD, 0xEB});  // LD IY,1234h after a lone DD; EX DE,HL
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 14u);
    EXPECT_EQ(z80_state.iy.w, 0x1234);
    EXPECT_EQ(z80_state.ix.w, 0x6000);
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 4u);
    // DD does not redirect EBh: the real HL and DE trade places, and IX takes no part.
    EXPECT_EQ(z80_state.hl.w, 0x5000);
    EXPECT_EQ(z80_state.de.w, 0x4000);
    // A lone prefix counts the byte after it as well, and that byte counts again when it runs: DD
    // 2, LD IY 2, DD 2, EX 1, so R ends at 7.
    EXPECT_EQ(z80_state.r, 2 + 2 + 2 + 1);
}

TEST_F(Z80Test, IndexedAddressesWrapAndUseSignedDisplacements)
{
    // FFFFh + 1 is cut to 16 bits, so the operand is read from 0000h.
    z80_state.ix.w = 0xFFFF;
    flat_memory[0x0000] = 0x42;
    load({0xDD, 0x7E, 0x01});  // LD A,(IX+1)
    step();
    EXPECT_EQ(z80_state.af.b.h, 0x42);

    z80_state.ix.w = 0x0000;
    flat_memory[0xFFFF] = 0x81;
    // load does not move PC, so the code is placed where the previous step stopped. FFh is a
    // displacement of -1, and 81h rotated left gives 03h because bit 7 comes round into bit 0.
    load({0xDD, 0xCB, 0xFF, 0x06}, z80_state.pc);  // RLC (IX-1)
    step();
    EXPECT_EQ(flat_memory[0xFFFF], 0x03);

    // 80h is the most negative displacement: 6080h - 80h = 6000h. Read as +128 it would reach
    // 6100h instead.
    z80_state.ix.w = 0x6080;
    flat_memory[0x6000] = 0x7F;
    load({0xDD, 0x34, 0x80}, z80_state.pc);  // INC (IX-128)
    EXPECT_EQ(step(), 23u);
    EXPECT_EQ(flat_memory[0x6000], 0x80);
    EXPECT_EQ(z80_state.af.b.l & 0x04, 0x04);  // overflow
}

TEST_F(Z80Test, HAndLMeanTheIndexHalvesExceptBesideAMemoryOperand)
{
    z80_state.hl.w = 0x1122;
    flat_memory[0x7005] = 0x99;
    // The six instructions run in sequence, one per step, and later ones use what earlier ones
    // left in IY and IX, so their order matters.
    load({0xFD, 0x66, 0x05,   // LD H,(IY+5)
          0xFD, 0x26, 0x05,   // LD IYH,5
          0xDD, 0x65,         // LD IXH,IXL
          0xDD, 0x6C,         // LD IXL,IXH
          0xFD, 0x84,         // ADD A,IYH
          0xDD, 0x75, 0x00}); // LD (IX+0),L
    step();
    // The other operand is memory, so 99h goes to the real H, and IY serves only as the address.
    EXPECT_EQ(z80_state.hl.w, 0x9922);
    EXPECT_EQ(z80_state.iy.w, 0x7000);
    step();
    // Without a memory operand the same prefix turns H into the upper half of IY: 7000h becomes
    // 0500h and HL stays as it was.
    EXPECT_EQ(z80_state.iy.w, 0x0500);
    EXPECT_EQ(z80_state.hl.w, 0x9922);
    z80_state.ix.w = 0x1234;
    step();
    EXPECT_EQ(z80_state.ix.w, 0x3434);
    // The step before left both halves at 34h, so the next copy would change nothing. Different
    // halves make its direction visible.
    z80_state.ix.w = 0x1234;
    step();
    EXPECT_EQ(z80_state.ix.w, 0x1212);
    z80_state.af.b.h = 0x01;
    step();
    // 01h plus the 05h that LD IYH,5 left. The real H, still 99h, would have given 9Ah.
    EXPECT_EQ(z80_state.af.b.h, 0x06);
    step();
    // The address is the 1212h left in IX, and the value is the real L, 22h. IXL would have stored
    // 12h.
    EXPECT_EQ(flat_memory[0x1212], 0x22);
}

// One DDCB instruction on the byte at IX+5. The low three bits of op choose the register that gets
// a copy of the result: 0 means B, and 6 means no copy.
struct IndexedBitCase {
    const char* name;
    uint8_t op;
    uint8_t byte;
    uint8_t f;
    uint8_t byte_after;
    uint8_t b_after;  // B starts at 0xEE
    uint8_t f_after;
};

// F is worked out bit by bit. RLC of 81h gives 03h: even parity (04h) plus carry (01h) is 05h. BIT
// 0 of 28h finds a zero: Z, H and P/V make 54h, and the register form adds bits 5 and 3 of the
// byte, 28h, for 7Ch. BIT 7 of 80h gives S and H, and with the kept carry that is 91h. SET and RES
// leave F alone. BIT writes no copy, so B stays EEh even where op names it.
constexpr IndexedBitCase indexed_bit_cases[] = {
    {"RLC copied to B", 0x00, 0x81, 0x00, 0x03, 0x03, 0x05},
    {"RLC without copy", 0x06, 0x81, 0x00, 0x03, 0xEE, 0x05},
    {"SLL copied to B", 0x30, 0x81, 0x00, 0x03, 0x03, 0x05},
    {"SET 0 copied to B", 0xC0, 0x80, 0x00, 0x81, 0x81, 0x00},
    {"RES 7 copied to B", 0xB8, 0x81, 0xFF, 0x01, 0x01, 0xFF},
    {"RES 0 without copy", 0x86, 0x81, 0x00, 0x80, 0xEE, 0x00},
    {"BIT 0 register form copies F5/F3", 0x40, 0x28, 0x00, 0x28, 0xEE, 0x7C},
    {"BIT 0 memory form clears F5/F3", 0x46, 0x28, 0x00, 0x28, 0xEE, 0x54},
    {"BIT 7 set keeps C", 0x7E, 0x80, 0x01, 0x80, 0xEE, 0x91},
};

class IndexedBitTest : public Z80Test, public ::testing::WithParamInterface<IndexedBitCase> {};

TEST_P(IndexedBitTest, MemoryRegisterCopyAndFlags)
{
    const IndexedBitCase& c = GetParam();
    flat_memory[0x6005] = c.byte;
    // EEh is no case's result, so a copy into B, or a missing one, shows up.
    z80_state.bc.b.h = 0xEE;
    z80_state.af.b.l = c.f;
    // The displacement comes before the operation byte, unlike in the plain CB group: 6000h + 05h
    // is the address 6005h.
    load({0xDD, 0xCB, 0x05, c.op});
    step();
    EXPECT_EQ(flat_memory[0x6005], c.byte_after) << c.name;
    EXPECT_EQ(z80_state.bc.b.h, c.b_after) << c.name;
    EXPECT_EQ(z80_state.af.b.l, c.f_after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ddcb, IndexedBitTest, ::testing::ValuesIn(indexed_bit_cases), CaseName());

// --- CB ---------------------------------------------------------------------------------------

struct CbCase {
    const char* name;
    uint8_t op;
    uint8_t value;  // in the register named by the opcode, or at (HL) = 2828h
    uint8_t f;
    uint8_t value_after;
    uint8_t f_after;
};

// SRA of 81h gives C0h with carry: S, P/V and C make 85h. SRL and RR of 01h both end at zero with
// carry, so Z, P/V and C make 45h; RR shifts in the old carry, which is clear here. For RES and
// SET the starting F is an arbitrary pattern that must come back unchanged.
constexpr CbCase cb_cases[] = {
    {"SLL B", 0x30, 0x81, 0x00, 0x03, 0x05},
    {"SRA B keeps bit 7", 0x28, 0x81, 0x00, 0xC0, 0x85},
    {"SRL B", 0x38, 0x01, 0x00, 0x00, 0x45},
    {"RR B", 0x18, 0x01, 0x00, 0x00, 0x45},
    {"BIT 7,A on 0x80", 0x7F, 0x80, 0x01, 0x80, 0x91},
    {"BIT 3,A copies F5/F3", 0x5F, 0x28, 0x00, 0x28, 0x38},
    {"BIT 0,(HL) clears F5/F3", 0x46, 0xFE, 0x00, 0xFE, 0x54},
    {"RES 0,(HL) keeps F", 0x86, 0xFF, 0xA5, 0xFE, 0xA5},
    {"SET 7,(HL) keeps F", 0xFE, 0x00, 0x5A, 0x80, 0x5A},
    {"RLC (HL)", 0x06, 0x80, 0x00, 0x01, 0x01},
};

class CbTest : public Z80Test, public ::testing::WithParamInterface<CbCase> {};

TEST_P(CbTest, ResultAndFlags)
{
    const CbCase& c = GetParam();
    // Both bytes of the address have bits 5 and 3 set. If BIT 0,(HL) took F5 and F3 from the
    // address, F would be 7Ch instead of the expected 54h.
    z80_state.hl.w = 0x2828;
    // The low three bits of a CB opcode select the operand. A case for C, D, E, H or L needs its
    // own branch below, because values other than 6 and 7 are set up and checked in B.
    const int operand = c.op & 7;
    uint8_t* target = operand == 6   ? &flat_memory[0x2828]
                      : operand == 7 ? &z80_state.af.b.h
                                     : &z80_state.bc.b.h;  // the cases use B
    *target = c.value;
    z80_state.af.b.l = c.f;
    load({0xCB, c.op});
    step();
    EXPECT_EQ(*target, c.value_after) << c.name;
    EXPECT_EQ(z80_state.af.b.l, c.f_after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cb, CbTest, ::testing::ValuesIn(cb_cases), CaseName());

// --- ED ---------------------------------------------------------------------------------------

TEST_F(Z80Test, InputThroughCKeepsCarryAndTheCopyBits)
{
    z80_state.bc.w = 0x00FE;
    flat_port_input[0xFE] = 0x14;
    // 65h is Z, F5, P/V and C. The input 14h is not zero and has two bits set, so Z goes, P/V is
    // set for even parity, and F5 and C stay: 25h. The input has bit 5 clear, so F5 can only come
    // from the old F.
    z80_state.af.b.l = 0x65;
    load({0xED, 0x50});  // IN D,(C)
    step();
    EXPECT_EQ(z80_state.de.b.h, 0x14);
    EXPECT_EQ(z80_state.af.b.l, 0x25);
    EXPECT_EQ(flat_bus_log.last_in_port, 0xFE);
}

TEST_F(Z80Test, InputImmediateUsesOnlyTheOperandAsPort)
{
    // A is nonzero, so it would show in the logged port if it were put on the upper address half.
    z80_state.af.b.h = 0x12;
    z80_state.af.b.l = 0xA5;
    flat_port_input[0xFE] = 0x3C;
    load({0xDB, 0xFE});
    step();
    EXPECT_EQ(flat_bus_log.last_in_port, 0xFE);
    EXPECT_EQ(z80_state.af.w, 0x3CA5);  // flags unchanged
}

TEST_F(Z80Test, InterruptModeCodes)
{
    // Starting in mode 2 makes any mode change by ED 4E visible. The other three codes then select
    // 1, 0 and 2, each different from the mode before it.
    z80_state.interrupt_mode = 2;
    load({0xED, 0x4E, 0xED, 0x76, 0xED, 0x66, 0xED, 0x7E});
    step();
    EXPECT_EQ(z80_state.interrupt_mode, 2);  // ED 4E is not an IM here
    step();
    EXPECT_EQ(z80_state.interrupt_mode, 1);
    step();
    EXPECT_EQ(z80_state.interrupt_mode, 0);
    step();
    EXPECT_EQ(z80_state.interrupt_mode, 2);
}

TEST_F(Z80Test, OnlyEd45RestoresIff1)
{
    // IFF2 is set while IFF1 starts at 0, so a copy from IFF2 to IFF1 can be seen.
    z80_state.iff2 = 1;
    load({0xED, 0x55});
    step();
    EXPECT_EQ(z80_state.iff1, 0);
    z80_state.pc = CODE;
    load({0xED, 0x45});
    step();
    EXPECT_EQ(z80_state.iff1, 1);
}

TEST_F(Z80Test, NegAndSpecialLoads)
{
    // 0 - 80h is 80h again: S, P/V for the overflow, N and C make 87h.
    z80_state.af.w = 0x8000;
    load({0xED, 0x44});  // NEG of 80h overflows
    step();
    EXPECT_EQ(z80_state.af.w, 0x8087);

    z80_state.i = 0x00;
    z80_state.iff2 = 1;
    z80_state.af.b.l = 0x01;
    load({0xED, 0x57}, z80_state.pc);  // LD A,I: P/V = IFF2, C kept
    step();
    // A is zero, so Z joins P/V and the kept carry: 40h + 04h + 01h.
    EXPECT_EQ(z80_state.af.w, 0x0045);
}

TEST_F(Z80Test, DigitRotates)
{
    // RLD moves the low digits up: memory 34h takes the 2 from A and becomes 42h, and A takes the
    // 3 and becomes 13h. RRD then undoes it.
    z80_state.af.w = 0x1201;
    flat_memory[0x4000] = 0x34;
    load({0xED, 0x6F, 0xED, 0x67});  // RLD, RRD
    step();
    EXPECT_EQ(flat_memory[0x4000], 0x42);
    EXPECT_EQ(z80_state.af.w, 0x1301);  // 13h: odd parity, C kept
    step();
    EXPECT_EQ(flat_memory[0x4000], 0x34);
    EXPECT_EQ(z80_state.af.w, 0x1205);  // 12h: even parity
}

// --- Block instructions -----------------------------------------------------------------------

TEST_F(Z80Test, LoadRepeatLeavesFlagsUntilTheLastTransfer)
{
    const uint8_t source[] = {0x0A, 0x02, 0x0A};
    flat_load(0x4000, source, 3);
    z80_state.bc.w = 3;
    z80_state.af.w = 0x00C1;  // S, Z, C: kept throughout
    load({0xED, 0xB0});
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(z80_state.pc, CODE);
    // The first byte, 0Ah, would already set F3 and F5 if each transfer updated F.
    EXPECT_EQ(z80_state.af.b.l, 0xC1);
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(z80_state.pc, CODE + 2);
    EXPECT_EQ(flat_memory[0x5002], 0x0A);
    EXPECT_EQ(z80_state.hl.w, 0x4003);
    EXPECT_EQ(z80_state.de.w, 0x5003);
    EXPECT_EQ(z80_state.bc.w, 0);
    EXPECT_EQ(z80_state.af.b.l, 0xC1 | 0x28);  // P/V clear; A + 0Ah: bits 3 and 1 give F3, F5
}

TEST_F(Z80Test, SingleTransferCopyBits)
{
    flat_memory[0x4000] = 0x02;  // A + 02h: bit 1 only, so F5 alone
    z80_state.af.w = 0x0000;
    z80_state.bc.w = 2;
    load({0xED, 0xA8});  // LDD
    step();
    // F5 (20h) plus P/V (04h), which is set because BC went from 2 to 1.
    EXPECT_EQ(z80_state.af.b.l, 0x24);
    EXPECT_EQ(z80_state.hl.w, 0x3FFF);
    EXPECT_EQ(z80_state.de.w, 0x4FFF);
}

TEST_F(Z80Test, SearchRepeatRunsInOneStep)
{
    const uint8_t haystack[] = {0x01, 0x02, 0x03, 0x03};
    flat_load(0x4000, haystack, 4);
    // A = 3 matches the third byte just as BC reaches 0, so Z is set while P/V is clear. The time
    // is 21 + 21 + 16 = 58, and the fourth byte is not examined.
    z80_state.af.w = 0x0300;
    z80_state.bc.w = 3;
    load({0xED, 0xB1});
    EXPECT_EQ(step(), 58u);
    EXPECT_EQ(z80_state.pc, CODE + 2);
    EXPECT_EQ(z80_state.hl.w, 0x4003);
    EXPECT_EQ(z80_state.bc.w, 0);
    EXPECT_EQ(z80_state.af.b.l, 0x42);  // Z, N; P/V clear
}

TEST_F(Z80Test, SearchCopyBitsComeFromTheDifferenceLessH)
{
    flat_memory[0x4000] = 0x01;
    z80_state.af.w = 0x1001;  // 10h - 01h = 0Fh with H; 0Eh gives F3 and F5
    z80_state.bc.w = 1;
    load({0xED, 0xA1});  // CPI
    step();
    EXPECT_EQ(z80_state.af.b.l, 0x3B);  // F5, H, F3, N, C kept; P/V clear
}

TEST_F(Z80Test, SearchWithoutMatchWrapsThroughAllOfMemory)
{
    z80_state.af.b.h = 0xFF;
    z80_state.bc.w = 0;
    load({0xED, 0xB1});
    // BC = 0 stands for 65536 comparisons: 65535 x 21 + 16 = 1376251. FFh must not occur anywhere
    // in memory, or the search would end early.
    EXPECT_EQ(step(), 1376251u);
    EXPECT_EQ(z80_state.hl.w, 0x4000);
    EXPECT_EQ(z80_state.bc.w, 0);
    EXPECT_EQ(z80_state.af.b.l & 0x44, 0);  // neither Z nor P/V
}

TEST_F(Z80Test, InputRepeatSetsZeroAndSubtractOnlyAtTheEnd)
{
    flat_port_input[0x10] = 0x5A;
    // B is the count, 2, and C is the port, 10h.
    z80_state.bc.w = 0x0210;
    z80_state.af.b.l = 0x81;
    load({0xED, 0xB2});  // INIR
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(z80_state.af.b.l, 0x81);
    EXPECT_EQ(z80_state.pc, CODE);
    EXPECT_EQ(step(), 16u);
    // 81h with Z (40h) and N (02h) added; S and C are kept.
    EXPECT_EQ(z80_state.af.b.l, 0xC3);
    EXPECT_EQ(z80_state.pc, CODE + 2);
    EXPECT_EQ(flat_memory[0x4000], 0x5A);
    EXPECT_EQ(flat_memory[0x4001], 0x5A);
    EXPECT_EQ(flat_bus_log.in_count, 2u);
}

TEST_F(Z80Test, OutputRepeatSendsEveryByte)
{
    const uint8_t bytes[] = {0x11, 0x22, 0x33};
    flat_load(0x4002, bytes, 3);
    z80_state.hl.w = 0x4004;
    z80_state.bc.w = 0x0320;
    load({0xED, 0xBB});  // OTDR
    // A repeating step puts PC back on the instruction, so the loop ends after the last transfer.
    // The bytes go out as 33h, 22h, 11h.
    while (z80_state.pc == CODE)
        step();
    EXPECT_EQ(flat_bus_log.out_count, 3u);
    EXPECT_EQ(flat_bus_log.last_out_port, 0x20);
    EXPECT_EQ(flat_bus_log.last_out_value, 0x11);
    EXPECT_EQ(z80_state.hl.w, 0x4001);
    EXPECT_EQ(z80_state.af.b.l & 0x42, 0x42);
}

// --- Traps and the time devices see -----------------------------------------------------------

int trapped_number = -1;

// Stands in for a handler that changes the machine state. The run must continue with the PC and A
// written here, not with values it held before the trap.
void jump_away(int number)
{
    trapped_number = number;
    z80_state.pc = 0x2000;
    z80_state.af.b.h = 0x99;
}

TEST_F(Z80Test, TrapsZeroToNineReachTheHandlerPastTheirBytes)
{
    // 0Ah lies just past the last trap number: it is free as well but must not reach the handler.
    for (uint8_t n = 0; n <= 0x0A; ++n) {
        z80_state.pc = CODE;
        load({0xED, n});
        const uint32_t before = flat_bus_log.trap_count;
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(flat_bus_log.trap_count - before, n <= 9 ? 1u : 0u) << int(n);
        if (n <= 9) {
            EXPECT_EQ(flat_bus_log.last_trap, n);
            // PC is already past both bytes when the handler is called, so a handler that leaves
            // PC alone resumes at the next instruction.
            EXPECT_EQ(flat_bus_log.last_trap_pc, CODE + 2);
        }
    }
}

TEST_F(Z80Test, TrapHandlerMovesPcAndRegisters)
{
    flat_trap_hook = jump_away;
    load({0xED, 0x04});
    load({0x3C}, 0x2000);  // INC A
    // The trap uses none of the budget of 1, so the loop goes on to INC A, which makes 99h into
    // 9Ah.
    EXPECT_EQ(z80_run(1), 0);  // the free trap, then INC A in the same call
    EXPECT_EQ(trapped_number, 4);
    EXPECT_EQ(z80_state.pc, 0x2001);
    EXPECT_EQ(z80_state.af.b.h, 0x9A);
}

TEST_F(Z80Test, DevicesSeeTheTimeAtTheEndOfTheInstruction)
{
    z80_state.t_states = 1000;
    load({0xD3, 0x10, 0xED, 0x79});  // OUT (10h),A; OUT (C),A
    step();
    // 1000 + 11: the device sees the OUT's full time already added.
    EXPECT_EQ(flat_bus_log.last_out_t_states, 1011u);
    step();
    EXPECT_EQ(flat_bus_log.last_out_t_states, 1023u);
    EXPECT_EQ(prev_clock_state, 1011u);

    // Two instructions in one run, where the loop keeps the time to itself between accesses.
    load({0x77, 0x77}, 0x1004);  // LD (HL),A twice: 7 T-states each
    // Clears any debt from the steps above. With 10 to spend, the first write leaves 3, so the
    // second one still runs.
    loop_continuous = 0;
    z80_run(10);
    // 1023 + 7 + 7: the second write is logged with both instructions counted.
    EXPECT_EQ(flat_bus_log.last_write_t_states, 1037u);
    EXPECT_EQ(z80_state.t_states, 1037u);
}

}  // namespace
