// The loop: budget carry, the breakpoint and run control, interrupt acceptance, R counting.
#include "z80_test_support.h"

namespace {

// --- Budget ---------------------------------------------------------------------------------

TEST_F(Z80Test, BudgetOverrunIsCarriedIntoTheNextCall)
{
    // Memory is all NOPs.
    EXPECT_EQ(z80_run(10), 0);
    EXPECT_EQ(z80_state.pc, CODE + 3);  // three NOPs, 12 T-states
    EXPECT_EQ(z80_state.t_states, 12u);
    EXPECT_EQ(loop_continuous, -2);

    EXPECT_EQ(z80_run(10), 0);  // 8 left: two NOPs
    EXPECT_EQ(z80_state.pc, CODE + 5);
    EXPECT_EQ(loop_continuous, 0);
}

TEST_F(Z80Test, EveryCallRunsAtLeastOneInstruction)
{
    EXPECT_EQ(z80_run(0), 0);
    EXPECT_EQ(z80_state.pc, CODE + 1);
    EXPECT_EQ(loop_continuous, -4);

    EXPECT_EQ(cpu_run(), 0);  // z80_run(1) with a debt still runs exactly one
    EXPECT_EQ(z80_state.pc, CODE + 2);
    EXPECT_EQ(loop_continuous, -7);
}

TEST_F(Z80Test, LongSearchLeavesADebtPaidOneInstructionPerCall)
{
    z80_state.bc.w = 0;  // 65536 comparisons, none matching
    z80_state.af.b.h = 0xFF;
    load({0xED, 0xB1, 0x00, 0x00, 0x00});  // CPIR, NOPs; no byte of memory is FFh
    z80_run(100);
    EXPECT_EQ(z80_state.t_states, 1376251u);
    EXPECT_EQ(loop_continuous, 100 - 1376251);
    z80_run(35000);
    EXPECT_EQ(z80_state.pc, CODE + 3);
    EXPECT_EQ(loop_continuous, 100 - 1376251 + 35000 - 4);
}

TEST_F(Z80Test, FreeInstructionsRunWithinTheSameCall)
{
    load({0xED, 0xFF, 0x00});  // a no-op ED code, then NOP
    EXPECT_EQ(z80_run(4), 0);
    EXPECT_EQ(z80_state.pc, CODE + 3);
    EXPECT_EQ(z80_state.t_states, 4u);
}

// --- Breakpoint and run control -------------------------------------------------------------

TEST_F(Z80Test, BreakpointStopsBeforeAndWithdrawsTheUnspentBudget)
{
    loop_continuous = -3;
    z80_cpu_set_breakpoint(0x1004);
    EXPECT_EQ(z80_run(100), 1);
    EXPECT_EQ(z80_state.pc, 0x1004);
    EXPECT_EQ(z80_state.t_states, 16u);
    EXPECT_EQ(loop_continuous, -19);
    EXPECT_EQ(z80_state.breakpoint_reached, 1);

    // Latched: the next call runs the instruction on the breakpoint.
    EXPECT_EQ(z80_run(0), 0);
    EXPECT_EQ(z80_state.pc, 0x1005);

    // Back on it with the latch cleared: stops at once, nothing spent.
    z80_state.pc = 0x1004;
    z80_state.breakpoint_reached = 0;
    loop_continuous = -19;
    const uint64_t before = z80_state.t_states;
    EXPECT_EQ(z80_run(35000), 1);
    EXPECT_EQ(z80_state.t_states, before);
    EXPECT_EQ(loop_continuous, -19);
}

TEST_F(Z80Test, SingleStepLeavesTheBreakpoint)
{
    z80_cpu_set_breakpoint(CODE);
    ASSERT_EQ(z80_run(100), 1);
    z80_state.breakpoint_reached = 0;
    // The monitor's step: breakpoint off for one z80_run(0).
    const int32_t saved = z80_state.breakpoint_enabled;
    z80_state.breakpoint_enabled = 0;
    z80_run(0);
    z80_state.breakpoint_enabled = saved;
    EXPECT_EQ(z80_state.pc, CODE + 1);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);
}

TEST_F(Z80Test, BreakpointOnASearchStopsBeforeItNeverInside)
{
    z80_state.af.b.h = 0x77;
    z80_state.hl.w = CODE + 2;
    z80_state.bc.w = 4;
    load({0xED, 0xB1, 0x00, 0x00, 0x77, 0x00});  // CPIR over its own tail
    z80_cpu_set_breakpoint(CODE);
    EXPECT_EQ(z80_run(1000), 1);
    EXPECT_EQ(z80_state.t_states, 0u);
    z80_state.breakpoint_reached = 0;
    z80_cpu_set_breakpoint(CODE + 4);  // inside the scanned bytes
    EXPECT_EQ(z80_run(1000), 1);
    EXPECT_EQ(z80_state.pc, CODE + 4);  // the whole search ran, then two NOPs
    EXPECT_EQ(z80_state.t_states, 21u + 21u + 16u + 4u + 4u);
    EXPECT_EQ(z80_state.bc.w, 1);
}

TEST_F(Z80Test, SettingTheBreakpointTogglesOrMovesIt)
{
    EXPECT_EQ(z80_state.breakpoint_address, 0xFFFF);
    EXPECT_EQ(z80_state.breakpoint_enabled, 0);
    z80_cpu_set_breakpoint(0x2000);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);
    z80_cpu_set_breakpoint(0x2000);
    EXPECT_EQ(z80_state.breakpoint_enabled, 0);
    EXPECT_EQ(cpu_run_until_breakpoint(0x2000), 1);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);
    z80_cpu_set_breakpoint(0x2000);
    z80_cpu_set_breakpoint(0x3000);  // another address: enabled there
    EXPECT_EQ(z80_state.breakpoint_address, 0x3000);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);
}

TEST_F(Z80Test, BreakpointQueries)
{
    z80_state.pc = 0xFFFF;
    EXPECT_EQ(cpu_get_pc(), 0xFFFF);
    EXPECT_EQ(cpu_is_breakpoint_reached(), 1);  // power-on address, though disabled
    EXPECT_EQ(cpu_check_breakpoint(), 0);
    EXPECT_EQ(z80_state.breakpoint_reached, 0);

    z80_cpu_set_breakpoint(0x1234);
    EXPECT_EQ(cpu_is_breakpoint_reached(), 0);
    z80_state.pc = 0x1234;
    EXPECT_EQ(cpu_check_breakpoint(), 1);
    EXPECT_EQ(z80_state.breakpoint_reached, 1);
    EXPECT_EQ(cpu_check_breakpoint(), 0);  // already latched
}

// --- Interrupts -----------------------------------------------------------------------------

TEST_F(Z80Test, InterruptWaitsOneInstructionAfterEi)
{
    z80_state.interrupt_mode = 1;
    z80_state.irq_line = 1;
    load({0xFB, 0xFB, 0x00, 0x00});  // EI, EI, NOP
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 4u);  // a chain of EI postpones acceptance
    EXPECT_EQ(step(), 4u + 13u);
    EXPECT_EQ(z80_state.pc, 0x0038);
    EXPECT_EQ(stacked_word(), CODE + 3);
    EXPECT_EQ(z80_state.iff1, 0);
    EXPECT_EQ(z80_state.iff2, 0);
}

TEST_F(Z80Test, InterruptIsIgnoredWhileDisabledAndTakenAfterAPrefixAlone)
{
    z80_state.irq_line = 1;
    load({0x00, 0xDD, 0x00});
    EXPECT_EQ(step(), 4u);  // IFF1 = 0
    z80_state.iff1 = z80_state.iff2 = 1;
    EXPECT_EQ(step(), 4u + 13u);  // after the lone DD
    EXPECT_EQ(stacked_word(), CODE + 2);
}

TEST_F(Z80Test, HaltRepeatsUntilAnInterruptThenReturnsPastIt)
{
    z80_state.iff1 = z80_state.iff2 = 1;
    z80_state.interrupt_mode = 1;
    load({0x76});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(step(), 4u);
        EXPECT_EQ(z80_state.pc, CODE);
    }
    EXPECT_EQ(z80_state.r, 3);
    z80_state.irq_line = 1;
    EXPECT_EQ(step(), 4u + 13u);
    EXPECT_EQ(z80_state.pc, 0x0038);
    EXPECT_EQ(stacked_word(), CODE + 1);
    EXPECT_EQ(z80_state.r, 5);  // the HALT and the acceptance
}

TEST_F(Z80Test, ModeTwoReadsTheVectorAtIFF)
{
    z80_state.iff1 = z80_state.iff2 = 1;
    z80_state.interrupt_mode = 2;
    z80_state.i = 0x12;
    z80_state.irq_line = 1;
    flat_memory[0x12FF] = 0x56;
    flat_memory[0x1300] = 0x34;
    EXPECT_EQ(step(), 4u + 19u);
    EXPECT_EQ(z80_state.pc, 0x3456);
    EXPECT_EQ(z80_state.sp, 0xF000 - 2);
    EXPECT_EQ(stacked_word(), CODE + 1);
}

TEST_F(Z80Test, ModeZeroActsAsRst38)
{
    z80_state.iff1 = z80_state.iff2 = 1;
    z80_state.irq_line = 1;
    EXPECT_EQ(step(), 4u + 13u);
    EXPECT_EQ(z80_state.pc, 0x0038);
}

TEST_F(Z80Test, NmiIsTakenOnceUntilReset)
{
    z80_state.iff1 = z80_state.iff2 = 1;
    z80_state.irq_line = 1;  // the NMI comes first
    z80_state.nmi_request = 1;
    load({0x76});  // HALT
    EXPECT_EQ(step(), 4u + 11u);
    EXPECT_EQ(z80_state.pc, 0x0066);
    EXPECT_EQ(stacked_word(), CODE + 1);
    EXPECT_EQ(z80_state.iff1, 0);
    EXPECT_EQ(z80_state.iff2, 1);
    EXPECT_EQ(z80_state.nmi_in_service, 1);
    EXPECT_EQ(z80_state.nmi_request, 1);

    z80_state.irq_line = 0;
    EXPECT_EQ(step(), 4u);  // the request stays up but is not taken again
    EXPECT_EQ(z80_state.pc, 0x0067);

    load({0xED, 0x45}, 0x0067);  // RETN restores IFF1 and leaves the NMI in service
    step();
    EXPECT_EQ(z80_state.pc, CODE + 1);
    EXPECT_EQ(z80_state.iff1, 1);
    EXPECT_EQ(z80_state.nmi_in_service, 1);
}

// --- R ----------------------------------------------------------------------------------------

TEST_F(Z80Test, RefreshCountsSevenBitsAndKeepsBitSeven)
{
    z80_state.af.b.h = 0xFF;
    load({0xED, 0x4F, 0x00, 0xED, 0x5F});  // LD R,A; NOP; LD A,R
    step();
    EXPECT_EQ(z80_state.r, 0xFF);  // all eight bits loaded
    step();
    EXPECT_EQ(z80_state.r, 0x80);  // bits 0-6 wrap, bit 7 stays
    step();
    EXPECT_EQ(z80_state.af.b.h, 0x82);  // read after both increments of LD A,R
}

TEST_F(Z80Test, OneLongRunCountsEveryFetchWhereverRIsSeen)
{
    // All in one call: LD R,A; NOP; LD IX,1234h; LD A,R; EI; NOP, then the interrupt that has
    // waited since the start, then NOPs at 0038h.
    z80_state.af.b.h = 0x7E;
    z80_state.interrupt_mode = 1;
    z80_state.irq_line = 1;
    load({0xED, 0x4F, 0x00, 0xDD, 0x21, 0x34, 0x12, 0xED, 0x5F, 0xFB, 0x00});
    EXPECT_EQ(z80_run(9 + 4 + 14 + 9 + 4 + 4), 0);
    EXPECT_EQ(z80_state.af.b.h, 0x03);  // 7Eh, one NOP, two of the prefix, two of LD A,R
    EXPECT_EQ(z80_state.pc, 0x0038);
    EXPECT_EQ(z80_state.r, 0x06);  // EI, NOP and the acceptance after it
    z80_state.irq_line = 0;
    EXPECT_EQ(z80_run(13 + 12), 0);  // the acceptance overran the first call by 13 T-states
    EXPECT_EQ(z80_state.pc, 0x0038 + 3);
    EXPECT_EQ(z80_state.r, 0x09);  // three NOPs, counted when the call returns
}

TEST_F(Z80Test, RepeatedTransfersCountEveryStepButASearchOnlyOnce)
{
    z80_state.bc.w = 3;
    load({0xED, 0xB0});  // LDIR: three steps
    while (z80_state.pc == CODE)
        step();
    EXPECT_EQ(z80_state.r, 6);

    z80_state.r = 0;
    z80_state.pc = CODE;
    z80_state.bc.w = 3;
    z80_state.af.b.h = 0x55;
    load({0xED, 0xB1});  // CPIR: one step
    step();
    EXPECT_EQ(z80_state.bc.w, 0);
    EXPECT_EQ(z80_state.r, 2);
}

}  // namespace
