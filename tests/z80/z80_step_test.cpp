// One step of every kind of instruction: its T-states, the R increments and where PC ends.
// HL = 4000h, DE = 5000h, IX = 6000h, IY = 7000h, SP = F000h; memory and the stack hold zeros.
#include <vector>

#include "z80_test_support.h"

namespace {

// One instruction and what a single step of it must show. The code length varies, hence the
// vector, which is also why the table below is const rather than constexpr.
struct StepCase {
    const char* name;
    std::vector<uint8_t> code;
    // Decides the conditional jumps, calls and returns; 0 means that NZ holds and C does not.
    uint8_t f;        // F before the step
    // For DJNZ and the port block instructions the count is B, the high byte, so 0x0200 means 2.
    // LDIR, CPIR and their kin count with all of BC.
    uint16_t bc;      // BC before the step
    int t_states;
    // Not the code length: operands and displacements do not count. The four bytes of a DDCB
    // instruction give 2, and a lone prefix also gives 2, although PC moves by one.
    int r_increments;
    // The code starts at 1000h, so an instruction that runs straight on ends at 1000h plus its
    // length.
    uint16_t pc_after;
};

// The zero flag's bit in F, used to make the NZ conditions fail.
constexpr uint8_t Z = 0x40;
// The carry flag's bit in F, used to make RET C return.
constexpr uint8_t CY = 0x01;

// Several results depend on the fixture's zeros. Returns pop 0000h from the empty stack, and CPIR
// matches at once because A and the byte at 4000h are equal. Jumps count from the next
// instruction: JR with 02h goes to 1002h + 2 = 1004h, and DJNZ with FEh goes to 1002h - 2 = 1000h.
// DJNZ with B = 2 leaves 1 and jumps in 13 T-states; with B = 1 it reaches 0 and falls through in
// 8. A repeating block instruction takes 21 and returns PC to 1000h, while its last transfer takes
// 16 and moves on.
const StepCase step_cases[] = {
    // Unprefixed
    {"NOP", {0x00}, 0, 0, 4, 1, 0x1001},
    {"LD BC,nn", {0x01, 0x34, 0x12}, 0, 0, 10, 1, 0x1003},
    {"LD (HL),n", {0x36, 0x55}, 0, 0, 10, 1, 0x1002},
    {"INC (HL)", {0x34}, 0, 0, 11, 1, 0x1001},
    {"LD A,(nn)", {0x3A, 0x00, 0x20}, 0, 0, 13, 1, 0x1003},
    {"LD (nn),HL", {0x22, 0x00, 0x20}, 0, 0, 16, 1, 0x1003},
    {"ADD HL,BC", {0x09}, 0, 0, 11, 1, 0x1001},
    {"INC BC", {0x03}, 0, 0, 6, 1, 0x1001},
    {"LD SP,HL", {0xF9}, 0, 0, 6, 1, 0x1001},
    {"JR e", {0x18, 0x02}, 0, 0, 12, 1, 0x1004},
    {"JR NZ taken", {0x20, 0x02}, 0, 0, 12, 1, 0x1004},
    {"JR NZ not taken", {0x20, 0x02}, Z, 0, 7, 1, 0x1002},
    {"DJNZ jumping", {0x10, 0xFE}, 0, 0x0200, 13, 1, 0x1000},
    {"DJNZ reaching zero", {0x10, 0xFE}, 0, 0x0100, 8, 1, 0x1002},
    {"JP nn", {0xC3, 0x34, 0x12}, 0, 0, 10, 1, 0x1234},
    {"JP Z not taken", {0xCA, 0x34, 0x12}, 0, 0, 10, 1, 0x1003},
    {"CALL nn", {0xCD, 0x34, 0x12}, 0, 0, 17, 1, 0x1234},
    {"CALL NZ taken", {0xC4, 0x34, 0x12}, 0, 0, 17, 1, 0x1234},
    {"CALL NZ not taken", {0xC4, 0x34, 0x12}, Z, 0, 10, 1, 0x1003},
    {"RET", {0xC9}, 0, 0, 10, 1, 0x0000},
    {"RET C taken", {0xD8}, CY, 0, 11, 1, 0x0000},
    {"RET C not taken", {0xD8}, 0, 0, 5, 1, 0x1001},
    {"RST 38h", {0xFF}, 0, 0, 11, 1, 0x0038},
    {"PUSH BC", {0xC5}, 0, 0, 11, 1, 0x1001},
    {"POP BC", {0xC1}, 0, 0, 10, 1, 0x1001},
    {"EX (SP),HL", {0xE3}, 0, 0, 19, 1, 0x1001},
    {"JP (HL)", {0xE9}, 0, 0, 4, 1, 0x4000},
    {"HALT stays on itself", {0x76}, 0, 0, 4, 1, 0x1000},
    {"IN A,(n) takes 10", {0xDB, 0xFE}, 0, 0, 10, 1, 0x1002},
    {"OUT (n),A", {0xD3, 0xFE}, 0, 0, 11, 1, 0x1002},
    {"DAA", {0x27}, 0, 0, 4, 1, 0x1001},
    {"EXX", {0xD9}, 0, 0, 4, 1, 0x1001},
    // CB
    {"RLC B", {0xCB, 0x00}, 0, 0, 8, 2, 0x1002},
    {"RLC (HL)", {0xCB, 0x06}, 0, 0, 15, 2, 0x1002},
    {"BIT 0,(HL)", {0xCB, 0x46}, 0, 0, 12, 2, 0x1002},
    {"BIT 7,A", {0xCB, 0x7F}, 0, 0, 8, 2, 0x1002},
    {"RES 0,(HL)", {0xCB, 0x86}, 0, 0, 15, 2, 0x1002},
    {"SET 0,(HL)", {0xCB, 0xC6}, 0, 0, 15, 2, 0x1002},
    // DD and FD
    {"LD IX,nn", {0xDD, 0x21, 0x34, 0x12}, 0, 0, 14, 2, 0x1004},
    {"ADD IX,BC", {0xDD, 0x09}, 0, 0, 15, 2, 0x1002},
    {"LD (nn),IX", {0xDD, 0x22, 0x00, 0x20}, 0, 0, 20, 2, 0x1004},
    {"LD IY,(nn)", {0xFD, 0x2A, 0x00, 0x20}, 0, 0, 20, 2, 0x1004},
    {"INC IX", {0xDD, 0x23}, 0, 0, 10, 2, 0x1002},
    {"INC IXH", {0xDD, 0x24}, 0, 0, 8, 2, 0x1002},
    {"LD IYL,n", {0xFD, 0x2E, 0x05}, 0, 0, 11, 2, 0x1003},
    {"INC (IX+d)", {0xDD, 0x34, 0x05}, 0, 0, 23, 2, 0x1003},
    {"LD (IX+d),n", {0xDD, 0x36, 0x05, 0x99}, 0, 0, 19, 2, 0x1004},
    {"LD B,(IX+d)", {0xDD, 0x46, 0x05}, 0, 0, 19, 2, 0x1003},
    {"LD (IY+d),A", {0xFD, 0x77, 0x05}, 0, 0, 19, 2, 0x1003},
    {"ADD A,(IX+d)", {0xDD, 0x86, 0x05}, 0, 0, 19, 2, 0x1003},
    {"LD B,IXH", {0xDD, 0x44}, 0, 0, 8, 2, 0x1002},
    {"ADD A,IYL", {0xFD, 0x85}, 0, 0, 8, 2, 0x1002},
    {"POP IX", {0xDD, 0xE1}, 0, 0, 14, 2, 0x1002},
    {"PUSH IY", {0xFD, 0xE5}, 0, 0, 15, 2, 0x1002},
    {"EX (SP),IX", {0xDD, 0xE3}, 0, 0, 23, 2, 0x1002},
    {"JP (IX)", {0xDD, 0xE9}, 0, 0, 8, 2, 0x6000},
    {"LD SP,IY", {0xFD, 0xF9}, 0, 0, 10, 2, 0x1002},
    {"RLC (IX+d),B", {0xDD, 0xCB, 0x05, 0x00}, 0, 0, 23, 2, 0x1004},
    {"BIT 0,(IX+d)", {0xDD, 0xCB, 0x05, 0x46}, 0, 0, 20, 2, 0x1004},
    {"BIT 0,(IX+d) register form", {0xDD, 0xCB, 0x05, 0x40}, 0, 0, 20, 2, 0x1004},
    {"SET 0,(IY+d)", {0xFD, 0xCB, 0x05, 0xC6}, 0, 0, 23, 2, 0x1004},
    {"DD before NOP: the prefix alone", {0xDD, 0x00}, 0, 0, 4, 2, 0x1001},
    {"FD before EX DE,HL: the prefix alone", {0xFD, 0xEB}, 0, 0, 4, 2, 0x1001},
    {"DD before FD: the prefix alone", {0xDD, 0xFD}, 0, 0, 4, 2, 0x1001},
    {"DD before ED: the prefix alone", {0xDD, 0xED}, 0, 0, 4, 2, 0x1001},
    {"DD before HALT: the prefix alone", {0xDD, 0x76}, 0, 0, 4, 2, 0x1001},
    // ED
    {"IN B,(C) takes 11", {0xED, 0x40}, 0, 0, 11, 2, 0x1002},
    {"IN (C)", {0xED, 0x70}, 0, 0, 11, 2, 0x1002},
    {"OUT (C),B", {0xED, 0x41}, 0, 0, 12, 2, 0x1002},
    {"OUT (C),0", {0xED, 0x71}, 0, 0, 12, 2, 0x1002},
    {"SBC HL,DE", {0xED, 0x52}, 0, 0, 15, 2, 0x1002},
    {"ADC HL,SP", {0xED, 0x7A}, 0, 0, 15, 2, 0x1002},
    {"LD (nn),DE", {0xED, 0x53, 0x00, 0x20}, 0, 0, 20, 2, 0x1004},
    {"LD SP,(nn)", {0xED, 0x7B, 0x00, 0x20}, 0, 0, 20, 2, 0x1004},
    {"NEG", {0xED, 0x44}, 0, 0, 8, 2, 0x1002},
    {"NEG duplicate ED 7C", {0xED, 0x7C}, 0, 0, 8, 2, 0x1002},
    {"RETN", {0xED, 0x45}, 0, 0, 14, 2, 0x0000},
    {"RETI", {0xED, 0x4D}, 0, 0, 14, 2, 0x0000},
    {"IM 2", {0xED, 0x5E}, 0, 0, 8, 2, 0x1002},
    {"LD I,A", {0xED, 0x47}, 0, 0, 9, 2, 0x1002},
    {"LD A,R", {0xED, 0x5F}, 0, 0, 9, 2, 0x1002},
    {"RRD", {0xED, 0x67}, 0, 0, 18, 2, 0x1002},
    {"RLD", {0xED, 0x6F}, 0, 0, 18, 2, 0x1002},
    {"LDI", {0xED, 0xA0}, 0, 5, 16, 2, 0x1002},
    {"CPD", {0xED, 0xA9}, 0, 5, 16, 2, 0x1002},
    {"INI", {0xED, 0xA2}, 0, 0x0500, 16, 2, 0x1002},
    {"OUTD", {0xED, 0xAB}, 0, 0x0500, 16, 2, 0x1002},
    {"LDIR repeating", {0xED, 0xB0}, 0, 2, 21, 2, 0x1000},
    {"LDIR last transfer", {0xED, 0xB0}, 0, 1, 16, 2, 0x1002},
    {"LDDR repeating", {0xED, 0xB8}, 0, 2, 21, 2, 0x1000},
    {"CPIR matching at once", {0xED, 0xB1}, 0, 3, 16, 2, 0x1002},
    {"INIR repeating", {0xED, 0xB2}, 0, 0x0200, 21, 2, 0x1000},
    {"OTIR last transfer", {0xED, 0xB3}, 0, 0x0100, 16, 2, 0x1002},
    {"ED 4E is a free no-op", {0xED, 0x4E}, 0, 0, 0, 2, 0x1002},
    {"ED 77 is a free no-op", {0xED, 0x77}, 0, 0, 0, 2, 0x1002},
    {"ED 28 is a free no-op", {0xED, 0x28}, 0, 0, 0, 2, 0x1002},
    {"ED FF is a free no-op", {0xED, 0xFF}, 0, 0, 0, 2, 0x1002},
    {"ED 00 trap is free", {0xED, 0x00}, 0, 0, 0, 2, 0x1002},
    {"ED 09 trap is free", {0xED, 0x09}, 0, 0, 0, 2, 0x1002},
};

// gtest builds a new fixture object for each row, so a row does not depend on the rows before it.
class StepTest : public Z80Test, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, TStatesRefreshCountAndPc)
{
    const StepCase& c = GetParam();
    for (size_t i = 0; i < c.code.size(); ++i)
        flat_memory[CODE + i] = c.code[i];
    // F and BC are the only registers a row can choose; the others keep the fixture's values, on
    // which the expected addresses rely.
    z80_state.af.b.l = c.f;
    z80_state.bc.w = c.bc;
    // Starting from zero lets R be compared directly with the number of increments.
    z80_state.r = 0;

    // Must run exactly one instruction even if it is free: the no-op ED codes and the traps expect
    // 0 here, with PC only two bytes on. The cast keeps the comparison between unsigned values.
    EXPECT_EQ(step(), static_cast<uint64_t>(c.t_states)) << c.name;
    EXPECT_EQ(z80_state.r, c.r_increments) << c.name;
    // Also tells a repeating step from a finished one: LDIR with BC = 2 ends at 1000h, with BC = 1
    // at 1002h.
    EXPECT_EQ(z80_state.pc, c.pc_after) << c.name;
}

// ValuesIn takes the whole array, so a row added to the table becomes a test without further
// changes.
INSTANTIATE_TEST_SUITE_P(Instructions, StepTest, ::testing::ValuesIn(step_cases), CaseName());

}  // namespace
