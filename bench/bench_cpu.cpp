// The processor alone, in emulated T-states per host second, over the flat 64 KB memory of
// tests/cpm: a fixed mix of common instructions, and the first 2 x 10^9 T-states of the
// instruction exerciser (skipped with a message when its file is absent).
//
// Where the z80ex library is installed (a table-driven C core: a table of handler functions
// per prefix, memory and ports through callbacks), the same two workloads also run on it, and
// the program ends with the ratio of the two speeds; the goal is at least 1.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "cpm_machine.h"
#include "flat_memory.h"
#include "z80/z80.h"

#ifdef ZELKOR_HAVE_Z80EX
#include <z80ex/z80ex.h>
#endif

namespace {

// A loop of everyday code: loads, 8-bit arithmetic and logic on registers and memory, a
// counted inner loop, a call, stack traffic, index and bit operations, a block copy and
// 16-bit arithmetic. About 1300 T-states a turn.
constexpr uint16_t MIX_START = 0x0100;
constexpr uint8_t mix_program[] = {
    0x31, 0x00, 0xF0,        // 0100  ld sp,0f000h
    0xDD, 0x21, 0x00, 0x80,  // 0103  ld ix,08000h
    0xFD, 0x21, 0x00, 0x81,  // 0107  ld iy,08100h
    0x21, 0x00, 0x80,        // 010B  ld hl,08000h
    0x11, 0x00, 0x90,        // 010E  ld de,09000h
    0x06, 0x10,              // 0111  ld b,010h
    0x7E,                    // 0113  ld a,(hl)
    0x81,                    // 0114  add a,c
    0x12,                    // 0115  ld (de),a
    0x23,                    // 0116  inc hl
    0x13,                    // 0117  inc de
    0xAE,                    // 0118  xor (hl)
    0xE6, 0x3F,              // 0119  and 03fh
    0x4F,                    // 011B  ld c,a
    0xFE, 0x20,              // 011C  cp 020h
    0x38, 0x01,              // 011E  jr c,0121h
    0x0C,                    // 0120  inc c
    0xCB, 0x01,              // 0121  rlc c
    0x10, 0xEE,              // 0123  djnz 0113h
    0xC5,                    // 0125  push bc
    0xCD, 0x5D, 0x01,        // 0126  call 015dh
    0xC1,                    // 0129  pop bc
    0xDD, 0x7E, 0x05,        // 012A  ld a,(ix+005h)
    0xFD, 0x86, 0x06,        // 012D  add a,(iy+006h)
    0xDD, 0x77, 0x07,        // 0130  ld (ix+007h),a
    0xDD, 0xCB, 0x07, 0x3E,  // 0133  srl (ix+007h)
    0xFD, 0xCB, 0x02, 0x5E,  // 0137  bit 3,(iy+002h)
    0x28, 0x04,              // 013B  jr z,0141h
    0xDD, 0xCB, 0x03, 0xCE,  // 013D  set 1,(ix+003h)
    0x21, 0x00, 0x80,        // 0141  ld hl,08000h
    0x11, 0x00, 0xA0,        // 0144  ld de,0a000h
    0x01, 0x18, 0x00,        // 0147  ld bc,00018h
    0xED, 0xB0,              // 014A  ldir
    0xEB,                    // 014C  ex de,hl
    0x19,                    // 014D  add hl,de
    0xB7,                    // 014E  or a
    0xED, 0x52,              // 014F  sbc hl,de
    0x22, 0x00, 0x82,        // 0151  ld (08200h),hl
    0xD9,                    // 0154  exx
    0x2A, 0x00, 0x82,        // 0155  ld hl,(08200h)
    0x34,                    // 0158  inc (hl)
    0xD9,                    // 0159  exx
    0xC3, 0x0B, 0x01,        // 015A  jp 010bh
    0x78,                    // 015D  ld a,b
    0xB1,                    // 015E  or c
    0xD6, 0x03,              // 015F  sub 003h
    0xD0,                    // 0161  ret nc
    0xED, 0x44,              // 0162  neg
    0xC9,                    // 0164  ret
};

constexpr int32_t MIX_SLICE = 1'000'000;
constexpr uint64_t EXERCISER_T_STATES = 2'000'000'000;
constexpr int32_t EXERCISER_SLICE = 10'000'000;

std::string exerciser_path() { return std::string(ZELKOR_SHARED_DIR) + "/test-data/z80/zexdoc.com"; }

// Processor time, as the benchmark's own rate counters use: the ratio then holds on a busy host.
using Clock = std::clock_t;
Clock now() { return std::clock(); }
double seconds_since(Clock start) { return static_cast<double>(now() - start) / CLOCKS_PER_SEC; }

// T-states per second of each workload on each core, for the closing comparison.
struct Speeds {
    double zelkor = 0;
    double reference = 0;
};
Speeds mix_speed;
Speeds exerciser_speed;

void report(benchmark::State& state, uint64_t t_states, double seconds, double& speed)
{
    state.counters["T-states/s"] =
        benchmark::Counter(static_cast<double>(t_states), benchmark::Counter::kIsRate);
    speed = seconds > 0 ? static_cast<double>(t_states) / seconds : 0;
}

void load_mix()
{
    flat_reset();
    flat_load(MIX_START, mix_program, sizeof mix_program);
}

// Returns false (and marks the benchmark skipped) when the exerciser is not there.
bool load_exerciser(benchmark::State& state)
{
    flat_reset();
    if (cpm_load(exerciser_path().c_str()))
        return true;
    state.SkipWithError(("skipped: " + exerciser_path() + " not found").c_str());
    return false;
}

void BM_Cpu_Mix(benchmark::State& state)
{
    load_mix();
    z80_init(1774080);
    loop_continuous = 0;
    z80_state.pc = MIX_START;
    const uint64_t first = z80_state.t_states;
    const Clock start = now();
    for (auto _ : state)
        z80_run(MIX_SLICE);
    report(state, z80_state.t_states - first, seconds_since(start), mix_speed.zelkor);
}
BENCHMARK(BM_Cpu_Mix)->Unit(benchmark::kMillisecond);

void BM_Cpu_Exerciser(benchmark::State& state)
{
    if (!load_exerciser(state))
        return;
    cpm_start(nullptr);
    const uint64_t first = z80_state.t_states;
    const Clock start = now();
    for (auto _ : state) {
        while (z80_state.t_states - first < EXERCISER_T_STATES)
            if (z80_run(EXERCISER_SLICE))
                break;  // the exerciser ended early
    }
    report(state, z80_state.t_states - first, seconds_since(start), exerciser_speed.zelkor);
}
BENCHMARK(BM_Cpu_Exerciser)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef ZELKOR_HAVE_Z80EX

Z80EX_BYTE reference_read(Z80EX_CONTEXT*, Z80EX_WORD address, int, void*)
{
    return flat_memory[address];
}
void reference_write(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void*)
{
    flat_memory[address] = value;
}
Z80EX_BYTE reference_in(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void reference_out(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE reference_bus(Z80EX_CONTEXT*, void*) { return 0xFF; }

Z80EX_CONTEXT* reference_create(uint16_t pc, uint16_t sp)
{
    Z80EX_CONTEXT* cpu = z80ex_create(reference_read, nullptr, reference_write, nullptr,
                                      reference_in, nullptr, reference_out, nullptr,
                                      reference_bus, nullptr);
    z80ex_set_reg(cpu, regPC, pc);
    z80ex_set_reg(cpu, regSP, sp);
    return cpu;
}

void BM_Reference_Mix(benchmark::State& state)
{
    load_mix();
    Z80EX_CONTEXT* cpu = reference_create(MIX_START, 0xF000);
    uint64_t t_states = 0;
    const Clock start = now();
    for (auto _ : state) {
        uint64_t spent = 0;
        while (spent < static_cast<uint64_t>(MIX_SLICE))
            spent += static_cast<uint64_t>(z80ex_step(cpu));
        t_states += spent;
    }
    report(state, t_states, seconds_since(start), mix_speed.reference);
    z80ex_destroy(cpu);
}
BENCHMARK(BM_Reference_Mix)->Unit(benchmark::kMillisecond);

void BM_Reference_Exerciser(benchmark::State& state)
{
    if (!load_exerciser(state))
        return;
    cpm_start(nullptr);  // the same memory image; ED 05 is a plain no-op there
    Z80EX_CONTEXT* cpu = reference_create(z80_state.pc, z80_state.sp);
    uint64_t t_states = 0;
    const Clock start = now();
    for (auto _ : state) {
        while (t_states < EXERCISER_T_STATES)
            t_states += static_cast<uint64_t>(z80ex_step(cpu));
    }
    report(state, t_states, seconds_since(start), exerciser_speed.reference);
    z80ex_destroy(cpu);
}
BENCHMARK(BM_Reference_Exerciser)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif

void print_ratio(const char* workload, const Speeds& speed)
{
    if (speed.zelkor > 0 && speed.reference > 0)
        std::printf("  %-10s %.2f x the reference (%.0f against %.0f T-states/s)\n", workload,
                    speed.zelkor / speed.reference, speed.zelkor, speed.reference);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
#ifdef ZELKOR_HAVE_Z80EX
    std::printf("Processor speed against the table-driven z80ex core (goal: at least 1.5 x):\n");
    print_ratio("mix", mix_speed);
    print_ratio("exerciser", exerciser_speed);
#else
    std::printf("No comparison figure: the z80ex library (Debian libz80ex-dev) is not installed.\n");
#endif
    benchmark::Shutdown();
    return 0;
}
