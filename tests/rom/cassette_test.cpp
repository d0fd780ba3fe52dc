// The ROM's own cassette signal, watched on the latch at port FFh while it writes a byte with
// the cassette traps removed: 500 baud, a clock pulse and, for a 1, a data pulse 1 ms later.
#include <cmath>

#include "rom_fixture.h"

namespace {

class CassetteSignal : public RomTest {
protected:
    struct Change {
        uint64_t t;
        int level;  // port FFh bits 0-1: 1 high, 2 low, 0 rest
    };

    void SetUp() override
    {
        RomTest::SetUp();
        boot(0);
        tape_remove_traps();
    }

    // Writes one byte through 0264h with the motor on and records every level change.
    static std::vector<Change> write_byte(uint8_t value)
    {
        mem_write(RETURN_ADDRESS, 0x18);
        mem_write(RETURN_ADDRESS + 1, 0xFE);
        z80_state.sp = CALL_STACK - 2;
        mem_write_word(z80_state.sp, RETURN_ADDRESS);
        z80_state.af.b.h = value;
        z80_state.pc = 0x0264;
        mem_write(0x403D, 0x04);  // motor on in the latch's shadow
        std::vector<Change> changes;
        int level = ports[0xFF] & 3;
        uint64_t start = z80_state.t_states;
        while (z80_state.pc != RETURN_ADDRESS && z80_state.t_states - start < 200'000) {
            z80_run(0);
            if ((ports[0xFF] & 3) != level) {
                level = ports[0xFF] & 3;
                changes.push_back({z80_state.t_states, level});
            }
        }
        EXPECT_EQ(z80_state.pc, RETURN_ADDRESS);
        return changes;
    }

    static double ms(uint64_t t_states) { return t_states * 1000.0 / 1774080; }
};

TEST_F(CassetteSignal, EachBitIsAClockPulseAndForAOneADataPulse)
{
    for (uint8_t value : {0x00, 0xFF, 0xA5, 0x3C}) {
        auto changes = write_byte(value);
        // Pulses: high then low then rest.
        std::vector<uint64_t> pulses;
        for (size_t k = 0; k + 2 < changes.size(); k += 3) {
            ASSERT_EQ(changes[k].level, 1);
            ASSERT_EQ(changes[k + 1].level, 2);
            ASSERT_EQ(changes[k + 2].level, 0);
            EXPECT_NEAR(ms(changes[k + 1].t - changes[k].t), 0.125, 0.02);
            EXPECT_NEAR(ms(changes[k + 2].t - changes[k + 1].t), 0.125, 0.02);
            pulses.push_back(changes[k].t);
        }
        ASSERT_EQ(changes.size() % 3, 0u);
        // Walk the bits, most significant first: a clock pulse every 2 ms; a data pulse 1 ms
        // after the clock for a 1.
        size_t p = 0;
        for (int bit = 7; bit >= 0; --bit) {
            ASSERT_LT(p, pulses.size()) << "value " << int(value);
            uint64_t clock = pulses[p++];
            bool one = (value >> bit) & 1;
            if (one) {
                ASSERT_LT(p, pulses.size());
                EXPECT_NEAR(ms(pulses[p] - clock), 1.0, 0.05) << "bit " << bit;
                ++p;
            }
            if (p < pulses.size()) {
                EXPECT_NEAR(ms(pulses[p] - clock), 2.0, 0.1) << "bit " << bit;
            }
        }
        EXPECT_EQ(p, pulses.size()) << "value " << int(value);
    }
}

}  // namespace
