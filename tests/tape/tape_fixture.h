// What the cassette tests share: the machine started once, a deck emptied before every test, a
// folder of its own for the files each test makes, a host that answers the save dialog and keeps
// the status texts, and a way to call ROM routines through the processor.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "bus/ports.h"
#include "core/machine.h"
#include "host/host.h"
#include "media/tape.h"
#include "z80/z80.h"

using Bytes = std::vector<uint8_t>;

inline Bytes read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

class TestHost : public Host {
public:
    std::vector<std::string> status;
    std::vector<int> dialogs;  // the purposes of the file dialogs shown
    bool answer = false;       // false: every file dialog is cancelled
    std::string answer_path;

    void status_text(int, const std::string& text) override { status.push_back(text); }
    bool select_file(int purpose, std::string& path) override
    {
        dialogs.push_back(purpose);
        if (answer)
            path = answer_path;
        return answer;
    }
    bool status_contains(const std::string& text) const
    {
        for (const std::string& s : status)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    }
};

class TapeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool started = false;
        if (!started) {
            machine_init();
            tape_init();
            started = true;
        }
    }

    void SetUp() override
    {
        host_install(&host);
        tape_set_save_name_dialog(nullptr);
        tape_close_wav();
        tape_detach_cas();
        tape_get_cas_name().clear();
        tape_set_motor(0, z80_state.t_states);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelkor-tape-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override
    {
        tape_close_wav();
        tape_detach_cas();
        host_install(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Calls the routine at `address` through the processor with the return address on a `JR $`
    // at 6000h, and runs until it returns there. False when it does not return in time.
    static bool call_rom(uint16_t address, int64_t max_instructions = 20'000'000)
    {
        constexpr uint16_t RETURN = 0x6000;
        memory[RETURN] = 0x18;  // JR $
        memory[RETURN + 1] = 0xFE;
        z80_state.sp = 0x7F00;
        z80_state.sp -= 2;
        memory[z80_state.sp] = RETURN & 0xFF;
        memory[z80_state.sp + 1] = RETURN >> 8;
        z80_state.pc = address;
        for (int64_t k = 0; k < max_instructions; ++k) {
            z80_run(0);
            if (z80_state.pc == RETURN)
                return true;
        }
        return false;
    }

    TestHost host;
    std::filesystem::path dir;
};
