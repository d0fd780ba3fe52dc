// Fixture of the processor tests: the processor over the flat 64 KB memory, code at 1000h.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "flat_memory.h"
#include "z80/z80.h"

constexpr uint16_t CODE = 0x1000;

class Z80Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        flat_reset();
        z80_state = Z80State{};
        z80_init(1774080);
        loop_continuous = 0;
        z80_state.pc = CODE;
        z80_state.sp = 0xF000;
        z80_state.af.w = 0x0000;
        z80_state.hl.w = 0x4000;
        z80_state.de.w = 0x5000;
        z80_state.ix.w = 0x6000;
        z80_state.iy.w = 0x7000;
    }

    static void load(std::initializer_list<uint8_t> bytes, uint16_t address = CODE)
    {
        for (uint8_t b : bytes)
            flat_memory[address++] = b;
    }

    // One step of the loop, as the monitor makes it (z80_run(0) from no carry); returns the
    // T-states it took.
    static uint64_t step()
    {
        loop_continuous = 0;
        const uint64_t before = z80_state.t_states;
        z80_run(0);
        return z80_state.t_states - before;
    }

    static uint16_t stacked_word() { return mem_read_word(z80_state.sp); }
};

// Names parameterised cases after the `name` field of their case record.
struct CaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name + "_" + std::to_string(info.index);
    }
};
