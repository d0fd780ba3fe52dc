#include "bus/idle_wait.h"

#include <optional>

#include "bus/keyboard.h"
#include "bus/memory.h"
#include "z80/z80.h"

bool idle_skip_passes = true;
uint64_t idle_skipped_passes;
bool idle_pass_disturbed;

namespace {

// Where a pass began.
struct PassStart {
    uint64_t run;  // the z80_run call it began in
    uint32_t r_uses;
    Z80State state;
};
std::optional<PassStart> last_pass;
// The last pass was counted as a repetition: the program most likely still waits, and the first
// pass of the next call has its writes watched at once instead of after a pass like it (a frame
// then runs two passes instead of four). Only a hint: what is counted is still what the watch
// saw repeat in that call.
bool was_repeating;
// The z80_run call that last counted passes (0: none yet; calls are numbered from 1).
uint64_t counted_in_run;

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
    return !breakpoint_armed && keyboard_untouched() && !s.nmi_request &&
           !(s.iff1 == 1 && s.irq_line);
}

// The passes that end before the call's budget is spent, all like the one just watched.
void count_passes_instead_of_running_them(const PassStart& start)
{
    const uint64_t length = z80_state.t_states - start.state.t_states;
    // The call returns after the instruction that reaches ends_at: a pass that reaches it is
    // run, not counted.
    const int64_t room = z80_current_run.ends_at - 1 - static_cast<int64_t>(z80_state.t_states);
    if (length == 0 || room < static_cast<int64_t>(length))
        return;
    const uint64_t passes = static_cast<uint64_t>(room) / length;
    const unsigned fetches = (z80_state.r - start.state.r) & 0x7F;
    z80_state.t_states += passes * length;
    prev_clock_state += passes * length;
    const uint64_t r_count = z80_state.r + passes * fetches;
    z80_state.r = static_cast<uint8_t>((z80_state.r & 0x80) | (r_count & 0x7F));
    idle_skipped_passes += passes;
    counted_in_run = z80_current_run.number;
}

}  // namespace

bool idle_waiting() { return counted_in_run != 0 && counted_in_run == z80_current_run.number; }

void idle_pass_begins()
{
    if (!idle_skip_passes)
        return;
    const bool touched_devices = idle_pass_disturbed;
    idle_pass_disturbed = false;
    const bool left_memory_as_it_was = memory_writes_undone();
    memory_watch_writes(false);
    if (touched_devices) {  // a program at work (typing, a device): it is left alone
        last_pass.reset();
        was_repeating = false;
        return;
    }
    // The pass that ends here began as this one does, in the same call. What comes from
    // outside changes only between calls (or at a device access): whatever holds now held at
    // its start.
    const bool looked_the_same = last_pass && last_pass->run == z80_current_run.number &&
                                 last_pass->r_uses == z80_r_uses &&
                                 same_registers(last_pass->state, z80_state) &&
                                 undisturbed_from_outside();
    if (looked_the_same && left_memory_as_it_was) {
        count_passes_instead_of_running_them(*last_pass);
        last_pass.reset();
        was_repeating = true;
        return;
    }
    last_pass = PassStart{z80_current_run.number, z80_r_uses, z80_state};
    // A pass like the one before has its writes watched: the next mark tells whether memory
    // came back as it was.
    if (looked_the_same || was_repeating)
        memory_watch_writes(true);
    was_repeating = false;
}
