#include "bus/ports.h"

#include <cstring>

#include "bus/idle_wait.h"
#include "bus/joystick.h"
#include "bus/memory.h"
#include "bus/printer.h"
#include "core/machine.h"
#include "media/tape.h"
#include "sound/beeper.h"
#include "sound/sound.h"
#include "sound/ym2149.h"
#include "video/hires.h"
#include "z80/z80.h"

uint8_t ports[256];
uint8_t sound_bit;
int32_t cas_traps_installed;
int32_t trs80_mode32;

namespace {

constexpr int TRS80_ENTRY = 3;

struct Trap {
    uint16_t address;
    uint8_t length;
    uint8_t bytes[17];
};

// Each trap replaces the bit-level code of one ROM cassette routine (see trap.cpp); the first
// two read.
constexpr Trap cassette_traps[] = {
    {0x0237, 2, {0xED, 0x01}},                          // read one byte
    {0x0298, 2, {0xED, 0x02}},                          // read leader and sync
    {0x0287, 2, {0xED, 0x03}},                          // write leader and sync
    {0x0268, 17, {0xED, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // write one byte
};
constexpr int READ_TRAPS = 2;

constexpr Trap typing_trap = {0x002B, 5, {0xED, 0x06, 0x00, 0x00, 0xC9}};

void place(const Trap& t) { std::memcpy(memory + t.address, t.bytes, t.length); }
void restore(const Trap& t) { std::memcpy(memory + t.address, active_rom + t.address, t.length); }

bool on_trs80() { return active_machine_cfg == TRS80_ENTRY; }

uint8_t cassette_input()
{
    uint8_t level = static_cast<uint8_t>(2 * tape_load_wav(z80_state.t_states));
    if ((level ^ sound_bit) & 2) {
        sound_update(z80_state.t_states);
        sound_bit = level;
        beeper_set_level(level);  // the incoming signal is heard
    }
    return static_cast<uint8_t>(level * 64);
}

void write_cassette_latch(uint8_t value)
{
    uint8_t changed = ports[0xFF] ^ value;
    // The motor starts: a new tape operation finds the reading traps in place again.
    if (changed & value & 4) {
        if (cas_traps_installed)
            tape_place_traps();
        tape_motor_relay_closed(z80_state.t_states);
    }
    if (changed & 3) {
        sound_update(z80_state.t_states);
        beeper_set_level(value & 3);
        if (value & 4)  // motor relay closed: the level change reaches the recorder
            tape_save_wav(z80_state.t_states, value & 3);
    }
    if (changed & 8) {
        if (on_trs80())
            trs80_mode32 = (value >> 3) & 1;
        screen_dirty = 1;
    }
}

}  // namespace

void z80_out(uint8_t port, uint8_t value)
{
    idle_disturb();
    switch (port) {
    case 0x1E:
        if (!on_trs80())
            ym2149_write_register(ports[0x1F], value);
        break;
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF:
        screen_dirty = 1;
        hires_lowe_write_reg(port, value);
        break;
    case 0xFD:
        if (!on_trs80())
            print_byte_sync(value);
        break;
    case 0xFF:
        write_cassette_latch(value);
        break;
    default:
        break;
    }
    ports[port] = value;
}

uint8_t z80_in(uint8_t port)
{
    idle_disturb();
    if (port < 0x80 || port == 0xF7)
        return static_cast<uint8_t>(input_get_joybuttons());
    switch (port) {
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF:
        return static_cast<uint8_t>(hires_lowe_read_reg(port));
    case 0xFD:
        return printer_is_ready() ? 0x30 : 0x00;
    case 0xFF:
        return on_trs80() ? 0xFF : cassette_input();
    default:
        return 0xFF;
    }
}

uint8_t memory_tape_read() { return cassette_input(); }

void snapshot_in(uint8_t port, int value) { z80_out(port, static_cast<uint8_t>(value)); }

uint8_t snapshot_out(uint8_t port) { return ports[port]; }

void tape_place_traps()
{
    for (const Trap& t : cassette_traps)
        place(t);
    cas_traps_installed = 1;
}

void tape_remove_traps()
{
    if (!cas_traps_installed)
        return;
    for (const Trap& t : cassette_traps)
        restore(t);
    cas_traps_installed = 0;
}

void tape_remove_read_traps()
{
    if (!cas_traps_installed)
        return;
    for (int k = 0; k < READ_TRAPS; ++k)
        restore(cassette_traps[k]);
}

void memory_place_bas_trap() { place(typing_trap); }

void memory_remove_bas_trap() { restore(typing_trap); }
