// The arithmetic routines and their flags, DAA, the 16-bit accessors, reset and power-on.
#include "z80_test_support.h"

namespace {

enum class Op { add, adc, sub, sbc, cp, add_word, adc_word, sbc_word, add_word_index, rl, rr, daa };

struct ArithCase {
    const char* name;
    Op op;
    uint16_t in;   // A (byte operations) or HL / IX (word operations)
    uint8_t f;     // F before
    uint16_t v;    // second operand (unused by DAA)
    uint16_t out;  // A, HL / IX or the rotated byte after
    uint8_t f_out;
};

constexpr ArithCase arith_cases[] = {
    {"ADD overflow into sign", Op::add, 0x7F, 0x00, 0x01, 0x80, 0x94},
    {"ADD to zero with carry", Op::add, 0x80, 0x00, 0x80, 0x00, 0x45},
    {"ADD copies F5/F3 from the sum", Op::add, 0x20, 0xFF, 0x08, 0x28, 0x28},
    {"ADC adds the carry", Op::adc, 0x0F, 0x01, 0x00, 0x10, 0x10},
    {"ADC carry through 0xFF", Op::adc, 0xFF, 0x01, 0xFF, 0xFF, 0xB9},
    {"SUB half borrow", Op::sub, 0x10, 0x00, 0x01, 0x0F, 0x1A},
    {"SUB borrow", Op::sub, 0x10, 0x00, 0x28, 0xE8, 0xBB},
    {"SUB overflow", Op::sub, 0x80, 0x00, 0x01, 0x7F, 0x3E},
    {"SBC subtracts the carry", Op::sbc, 0x01, 0x01, 0x00, 0x00, 0x42},
    {"CP copies F5/F3 from the operand", Op::cp, 0x10, 0x00, 0x28, 0x10, 0xBB},
    {"CP equal", Op::cp, 0x55, 0x00, 0x55, 0x55, 0x42},
    {"ADD HL keeps S, Z, P/V", Op::add_word, 0x0FFF, 0xFF, 0x0001, 0x1000, 0xD4},
    {"ADD HL carry out of bit 15", Op::add_word, 0x8000, 0x00, 0x8000, 0x0000, 0x01},
    {"ADD HL F5/F3 from the high byte", Op::add_word, 0x2000, 0x00, 0x0800, 0x2800, 0x28},
    {"ADD IX,IX to zero keeps S, Z, P/V", Op::add_word_index, 0x8000, 0xC4, 0x8000, 0x0000, 0xC5},
    {"ADC HL overflow", Op::adc_word, 0x7FFF, 0x00, 0x0001, 0x8000, 0x94},
    {"ADC HL carry in to zero", Op::adc_word, 0xFFFF, 0x01, 0x0000, 0x0000, 0x51},
    {"SBC HL to zero sets Z from 16 bits", Op::sbc_word, 0x1234, 0x00, 0x1234, 0x0000, 0x42},
    {"SBC HL low byte zero is not Z", Op::sbc_word, 0x1300, 0x00, 0x0300, 0x1000, 0x02},
    {"SBC HL borrow with carry in", Op::sbc_word, 0x0000, 0x01, 0x0000, 0xFFFF, 0xBB},
    {"RL through the carry", Op::rl, 0x00, 0x01, 0x80, 0x01, 0x01},
    {"RL to zero", Op::rl, 0x00, 0x00, 0x80, 0x00, 0x45},
    {"RR through the carry", Op::rr, 0x00, 0x01, 0x01, 0x80, 0x81},
    {"DAA after ADD, both digits", Op::daa, 0x9A, 0x00, 0, 0x00, 0x55},
    {"DAA after ADD, low digit", Op::daa, 0x3C, 0x00, 0, 0x42, 0x14},
    {"DAA after SUB with H", Op::daa, 0x15, 0x12, 0, 0x0F, 0x1E},
    {"DAA after SUB with C", Op::daa, 0xF0, 0x03, 0, 0x90, 0x87},
};

class ArithTest : public Z80Test, public ::testing::WithParamInterface<ArithCase> {};

TEST_P(ArithTest, ResultAndFlags)
{
    const ArithCase& c = GetParam();
    z80_state.af.b.l = c.f;
    uint16_t result = 0;
    const auto a = static_cast<uint8_t>(c.in);
    const auto v = static_cast<uint8_t>(c.v);
    z80_state.af.b.h = a;
    z80_state.hl.w = c.in;
    z80_state.ix.w = c.in;
    switch (c.op) {
    case Op::add: do_add_byte(v); result = z80_state.af.b.h; break;
    case Op::adc: do_adc_byte(v); result = z80_state.af.b.h; break;
    case Op::sub: do_sub_byte(v); result = z80_state.af.b.h; break;
    case Op::sbc: do_sbc_byte(v); result = z80_state.af.b.h; break;
    case Op::cp: do_cp(v); result = z80_state.af.b.h; break;
    case Op::add_word: do_add_word(c.v); result = z80_state.hl.w; break;
    case Op::adc_word: do_adc_word(c.v); result = z80_state.hl.w; break;
    case Op::sbc_word: do_sbc_word(c.v); result = z80_state.hl.w; break;
    case Op::add_word_index: do_add_word_index(z80_state.ix, c.v); result = z80_state.ix.w; break;
    case Op::rl: result = rl_byte(v); break;
    case Op::rr: result = rr_byte(v); break;
    case Op::daa:
        load({0x27});  // DAA
        Z80Test::step();
        result = z80_state.af.b.h;
        break;
    }
    EXPECT_EQ(result, c.out) << c.name;
    EXPECT_EQ(z80_state.af.b.l, c.f_out) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Routines, ArithTest, ::testing::ValuesIn(arith_cases), CaseName());

TEST_F(Z80Test, WordAccessWrapsAtTheTopOfMemory)
{
    flat_memory[0xFFFF] = 0x34;
    flat_memory[0x0000] = 0x12;
    EXPECT_EQ(mem_read_word(0xFFFF), 0x1234);
    mem_write_word(0xFFFF, 0xBEEF);
    EXPECT_EQ(flat_memory[0xFFFF], 0xEF);
    EXPECT_EQ(flat_memory[0x0000], 0xBE);
}

TEST_F(Z80Test, PushWrapsBelowAddressOne)
{
    z80_state.sp = 0x0001;
    z80_state.bc.w = 0xA1B2;
    load({0xC5});  // PUSH BC
    step();
    EXPECT_EQ(z80_state.sp, 0xFFFF);
    EXPECT_EQ(flat_memory[0xFFFF], 0xB2);
    EXPECT_EQ(flat_memory[0x0000], 0xA1);
}

TEST_F(Z80Test, ResetKeepsGeneralRegistersClockAndBreakpoint)
{
    z80_state.bc.w = 0x1111;
    z80_state.de.w = 0x2222;
    z80_state.hl.w = 0x3333;
    z80_state.ix.w = 0x4444;
    z80_state.iy.w = 0x5555;
    z80_state.hl_alt.w = 0x6666;
    z80_state.i = 0x12;
    z80_state.r = 0x34;
    z80_state.iff1 = z80_state.iff2 = 1;
    z80_state.interrupt_mode = 2;
    z80_state.irq_line = z80_state.nmi_request = z80_state.nmi_in_service = 1;
    z80_state.t_states = 999;
    z80_cpu_set_breakpoint(0x1234);

    z80_reset();

    EXPECT_EQ(z80_state.pc, 0x0000);
    EXPECT_EQ(z80_state.sp, 0xFFFF);
    EXPECT_EQ(z80_state.af.w, 0xFFFF);
    EXPECT_EQ(z80_state.i, 0);
    EXPECT_EQ(z80_state.r, 0);
    EXPECT_EQ(z80_state.iff1 | z80_state.iff2 | z80_state.interrupt_mode, 0);
    EXPECT_EQ(z80_state.irq_line | z80_state.nmi_request | z80_state.nmi_in_service, 0);
    EXPECT_EQ(z80_state.bc.w, 0x1111);
    EXPECT_EQ(z80_state.de.w, 0x2222);
    EXPECT_EQ(z80_state.hl.w, 0x3333);
    EXPECT_EQ(z80_state.ix.w, 0x4444);
    EXPECT_EQ(z80_state.iy.w, 0x5555);
    EXPECT_EQ(z80_state.hl_alt.w, 0x6666);
    EXPECT_EQ(z80_state.t_states, 999u);
    EXPECT_EQ(z80_state.clock_hz, 1774080u);
    EXPECT_EQ(z80_state.breakpoint_address, 0x1234);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);
}

TEST_F(Z80Test, PowerOnSetsClockAndDisablesTheBreakpoint)
{
    z80_state.breakpoint_reached = 1;
    z80_cpu_set_breakpoint(0x1234);
    z80_init(1747200);
    EXPECT_EQ(z80_state.clock_hz, 1747200u);
    EXPECT_EQ(z80_state.clock_div_15625, 1747200u / 15625);
    EXPECT_EQ(z80_state.breakpoint_address, 0xFFFF);
    EXPECT_EQ(z80_state.breakpoint_enabled, 0);
    EXPECT_EQ(z80_state.breakpoint_reached, 1);  // left alone
    EXPECT_EQ(z80_state.pc, 0x0000);
    EXPECT_EQ(z80_state.af.w, 0xFFFF);
}

}  // namespace
