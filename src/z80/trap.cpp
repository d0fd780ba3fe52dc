#include "z80/trap.h"

#include "bus/idle_wait.h"
#include "bus/ports.h"
#include "bus/typing.h"
#include "host/host.h"
#include "media/tape.h"
#include "z80/z80.h"

namespace {

void set_a(int value) { z80_state.af.b.h = static_cast<uint8_t>(value); }

// A reading trap: A from the tape and on past the ROM's bit-level code, or, with nothing to
// read, the ROM's own code from the trap's place on.
void read_byte(uint16_t trap_address, uint16_t continue_address)
{
    const int byte = tape_read_one_byte();
    if (byte >= 0) {
        set_a(byte);
        z80_state.pc = continue_address;
        return;
    }
    StatusBarText("No tape attached, or the tape has ended: BREAK stops the loading.");
    tape_remove_read_traps();
    z80_state.pc = trap_address;
}

}  // namespace

void trap_handle(int number)
{
    if (number == 7) {
        idle_pass_begins();
        return;
    }
    idle_disturb();
    switch (number) {
    case 0:
        set_a(tape_read_one_byte());
        z80_state.pc = TRAP_CONTINUE_READ_BYTE_TAIL;
        break;
    case 1:
        read_byte(TRAP_READ_BYTE, TRAP_CONTINUE_READ_BYTE);
        break;
    case 2:
        read_byte(TRAP_READ_SYNC, TRAP_CONTINUE_READ_SYNC);
        break;
    case 3:
        tape_write_case_header();
        z80_state.bc.b.h = 0xFF;
        z80_state.pc = TRAP_CONTINUE_WRITE_LEADER;
        break;
    case 4:
        tape_write_one_byte(z80_state.af.b.h);
        z80_state.pc = TRAP_CONTINUE_WRITE_BYTE;
        break;
    case 6: {
        int done = 1;
        set_a(keyboard_type_bas_file(&done));
        if (done) {  // the text is used up: the keyboard entry is the ROM's again
            memory_remove_bas_trap();
            keyboard_type_reset();
        }
        break;
    }
    default:  // 5, 8, 9: nothing
        break;
    }
}
