#include "z80/trap.h"

#include "bus/ports.h"
#include "bus/typing.h"
#include "media/tape.h"
#include "z80/z80.h"

namespace {
void set_a(int value) { z80_state.af.b.h = static_cast<uint8_t>(value); }
}  // namespace

void trap_handle(int number)
{
    switch (number) {
    case 0:
        set_a(tape_read_one_byte());
        z80_state.pc = TRAP_CONTINUE_READ_BYTE_TAIL;
        break;
    case 1:
        set_a(tape_read_one_byte());
        z80_state.pc = TRAP_CONTINUE_READ_BYTE;
        break;
    case 2:
        set_a(tape_read_one_byte());
        z80_state.pc = TRAP_CONTINUE_READ_SYNC;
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
    default:  // 5, 7, 8, 9: nothing
        break;
    }
}
