#include "bus/idle_wait.h"

#include <optional>

#include "bus/keyboard.h"
#include "bus/memory.h"
#include "z80/z80.h"

bool idle_skip_passes = true;
uint64_t idle_skipped_passes;
bool idle_pass_disturbed;

namespace {

// The pass being watched: where it began.
struct PassStart {
    int64_t run_ends_at;  // of the z80_run call it began in
    uint64_t t_states;
    uint32_t r_uses;
    Z80State state;
};
std::optional<PassStart> watched;

// Every register but R (whose count the passes advance), the interrupt state included.
bool same_registers(const Z80State& a, const Z80State& b)
{
    return a.af.w == b.af.w && a.bc.w == b.bc.w && a.de.w == b.de.w && a.hl.w == b.hl.w &&
           a.ix.w == b.ix.w && a.iy.w == b.iy.w && a.sp == b.sp && a.pc == b.pc &&
           a.af_alt.w == b.af_alt.w && a.bc_alt.w == b.bc_alt.w && a.de_alt.w == b.de_alt.w &&
           a.hl_alt.w == b.hl_alt.w && a.i == b.i && a.iff1 == b.iff1 && a.iff2 == b.iff2 &&
           a.interrupt_mode == b.interrupt_mode && a.nmi_in_service == b.nmi_in_service;
}

// Nothing from outside can come into the next pass: no key, no interrupt, no breakpoint.
bool undisturbed_from_outside()
{
    const Z80State& s = z80_state;
    const bool breakpoint_armed = s.breakpoint_enabled == 1 && s.breakpoint_reached == 0;
    return idle_skip_passes && !breakpoint_armed && keyboard_untouched() && !s.nmi_request &&
           !(s.iff1 == 1 && s.irq_line);
}

// The passes that end before the call's budget is spent, all like the one just watched.
void count_passes_instead_of_running_them(const PassStart& start)
{
    const uint64_t length = z80_state.t_states - start.t_states;
    const int64_t room = z80_run_ends_at - 1 - static_cast<int64_t>(z80_state.t_states);
    if (length == 0 || room < static_cast<int64_t>(length))
        return;
    const uint64_t passes = static_cast<uint64_t>(room) / length;
    const unsigned fetches = (z80_state.r - start.state.r) & 0x7F;
    z80_state.t_states += passes * length;
    prev_clock_state += passes * length;
    z80_state.r = static_cast<uint8_t>((z80_state.r & 0x80) | ((z80_state.r + passes * fetches) & 0x7F));
    idle_skipped_passes += passes;
}

}  // namespace

void idle_pass_begins()
{
    const bool calm = undisturbed_from_outside();
    const bool repeated = calm && watched && watched->run_ends_at == z80_run_ends_at &&
                          !idle_pass_disturbed && memory_writes_undone() &&
                          watched->r_uses == z80_r_uses && same_registers(watched->state, z80_state);
    memory_watch_writes(false);
    if (repeated) {
        count_passes_instead_of_running_them(*watched);
        watched.reset();
        return;
    }
    if (!calm) {
        watched.reset();
        return;
    }
    watched = PassStart{z80_run_ends_at, z80_state.t_states, z80_r_uses, z80_state};
    idle_pass_disturbed = false;
    memory_watch_writes(true);
}
