#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bus/memory.h"
#include "core/settings.h"
#include "machine_fixture.h"
#include "rom_images.h"
#include "temp_folder.h"
#include "video/video.h"
#include "z80/z80_bus.h"

namespace {

class MemoryTest : public MachineTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.dir.empty());
        MachineTest::SetUp();
    }
    // A file of these bytes in the test's own folder.
    std::filesystem::path temp_file(const char* name, const std::vector<uint8_t>& bytes) const
    {
        auto path = folder.dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    TempFolder folder;
};

TEST_F(MemoryTest, SixteenKilobytesReadAsFFAboveAndRestartTo48ClearsThem)
{
    memory_set_active_setup(0);
    mem_write(0x8000, 0x12);
    EXPECT_EQ(mem_read(0x8000), 0xFF);
    EXPECT_EQ(mem_read(0x7FFF), 0x00);
    mem_write(0x7FFF, 0x34);
    EXPECT_EQ(mem_read(0x7FFF), 0x34);

    MachineConfig cfg = machine_cfg[0];  // 48 KB
    machine_change_cfg(cfg, 1);
    EXPECT_EQ(mem_read(0x8000), 0x00);
    EXPECT_EQ(mem_read(0x7FFF), 0x00);
}

TEST_F(MemoryTest, RestartWith16KbClearsRamAndReadsFFAbove)
{
    mem_write(0x5000, 0x55);
    machine_change_cfg(machine_cfg[1], 1);  // 16 KB
    for (uint32_t a : {0x4000u, 0x5000u, 0x7FFFu})
        EXPECT_EQ(mem_read(static_cast<uint16_t>(a)), 0x00) << std::hex << a;
    for (uint32_t a : {0x8000u, 0xC000u, 0xFFFFu})
        EXPECT_EQ(mem_read(static_cast<uint16_t>(a)), 0xFF) << std::hex << a;
}

TEST_F(MemoryTest, VideoRamGetsBit6WithoutTheLowerCaseSet)
{
    struct Case {
        uint8_t written, stored_standard, stored_lower_case;
    };
    const Case cases[] = {
        {0x01, 0x41, 0x01}, {0x20, 0x20, 0x20}, {0x80, 0x80, 0x80},
        {0xC1, 0xC1, 0xC1}, {0x1F, 0x5F, 0x1F}, {0x60, 0x60, 0x60},
    };
    for (const Case& c : cases) {
        video_set_charset(1);
        screen_dirty = 0;
        mem_write(0x3C00, c.written);
        EXPECT_EQ(mem_read(0x3C00), c.stored_standard) << int(c.written);
        EXPECT_EQ(screen_dirty, 1);
        video_set_charset(3);
        mem_write(0x3FFF, c.written);
        EXPECT_EQ(mem_read(0x3FFF), c.stored_lower_case) << int(c.written);
    }
}

TEST_F(MemoryTest, AWatchTellsWhetherEveryByteWrittenHoldsWhatItHeldBefore)
{
    mem_write(0x5000, 0x11);
    memory_watch_writes(true);
    mem_write(0x5000, 0x22);
    mem_write(0x5001, 0x00);  // what it held
    EXPECT_FALSE(memory_writes_undone());
    mem_write(0x5000, 0x11);  // put back
    EXPECT_TRUE(memory_writes_undone());
    EXPECT_EQ(mem_read(0x5000), 0x11);

    // More different bytes than the watch notes: it ends, and the pages take writes again.
    for (int k = 0; k <= MEMORY_WATCHED_BYTES; ++k)
        mem_write(static_cast<uint16_t>(0x6000 + k), 0x00);
    EXPECT_FALSE(memory_writes_undone());
    EXPECT_NE(bus_write_pages[0x6000 >> BUS_PAGE_BITS], nullptr);

    memory_watch_writes(true);
    memory_use_page_tables(true);  // new pages end a watch
    EXPECT_FALSE(memory_writes_undone());
    memory_watch_writes(true);
    memory_watch_writes(false);
    EXPECT_FALSE(memory_writes_undone());
    EXPECT_EQ(bus_write_pages[0x6000 >> BUS_PAGE_BITS], memory + 0x6000);

    // Pages changed while watching stay as they were made, not as they were before the watch.
    memory_watch_writes(true);
    memory_use_page_tables(false);
    memory_watch_writes(false);
    EXPECT_EQ(bus_write_pages[0x6000 >> BUS_PAGE_BITS], nullptr);
    memory_use_page_tables(true);
}

TEST_F(MemoryTest, RomAndEpromIgnoreWrites)
{
    for (uint32_t a : {0x0000u, 0x002Bu, 0x2FFFu, 0x3000u, 0x36FFu}) {
        uint8_t before = mem_read(static_cast<uint16_t>(a));
        mem_write(static_cast<uint16_t>(a), static_cast<uint8_t>(~before));
        EXPECT_EQ(mem_read(static_cast<uint16_t>(a)), before) << std::hex << a;
    }
    EXPECT_EQ(std::memcmp(memory, rom_basic_image, ROM_BASIC_SIZE), 0);
}

TEST_F(MemoryTest, UnmappedDevicePageIsStoredAndTraced)
{
    testing::internal::CaptureStderr();
    mem_write(0x3700, 0x5A);
    uint8_t read = mem_read(0x3700);
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, 0x5A);
    EXPECT_NE(trace.find("Address 3700h, 5Ah in cycle"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Address 3700h read in cycle"), std::string::npos) << trace;
}

TEST_F(MemoryTest, RestartKeepsVideoRamAndReloadsRom)
{
    mem_write(0x3C10, 0x41);
    mem_write(0x4321, 0x99);
    machine_change_cfg(machine_cfg[0], 1);
    EXPECT_EQ(mem_read(0x3C10), 0x41);
    EXPECT_EQ(mem_read(0x4321), 0x00);
}

TEST_F(MemoryTest, CustomBasicRomReplacesOnlyWhatTheFileHolds)
{
    auto path = temp_file("custom-basic.rom", {0xDE, 0xAD, 0xBE, 0xEF});
    SetValueStr("BasicROMPath", path.c_str());
    memory_set_basic_rom(3);
    memory_reset();
    EXPECT_EQ(mem_read(0), 0xDE);
    EXPECT_EQ(mem_read(3), 0xEF);
    EXPECT_EQ(std::memcmp(memory + 4, rom_basic_image + 4, ROM_BASIC_SIZE - 4), 0);

    SetValueStr("BasicROMPath", "/nonexistent/zelkor.rom");
    memory_set_basic_rom(3);
    memory_reset();
    EXPECT_EQ(std::memcmp(memory, rom_basic_image, ROM_BASIC_SIZE), 0);
    SetValueStr("BasicROMPath", "");
}

// Paths are taken whatever their length: here one of about 330 characters.
TEST_F(MemoryTest, CustomRomPathsOfAnyLength)
{
    std::filesystem::path deep = folder.dir;
    for (char part : {'a', 'b', 'c'})
        deep /= std::string(100, part);
    std::filesystem::create_directories(deep);
    const std::filesystem::path path = deep / "basic.rom";
    ASSERT_GT(path.string().size(), 300u);
    const uint8_t bytes[] = {0xC3, 0x21, 0x43};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);

    SetValueStr("BasicROMPath", path.c_str());
    memory_set_basic_rom(3);
    memory_reset();
    EXPECT_EQ(mem_read(0), 0xC3);
    EXPECT_EQ(mem_read(2), 0x43);
    SetValueStr("BasicROMPath", "");
}

TEST_F(MemoryTest, EpromChoices)
{
    memory_set_eprom(3);
    memory_reset();
    for (uint16_t a = 0x3000; a < 0x3700; ++a)
        ASSERT_EQ(mem_read(a), 0) << std::hex << a;

    auto path = temp_file("custom-eprom.rom", {1, 2, 3});
    SetValueStr("ExpansionROMPath", path.c_str());
    memory_set_eprom(4);  // over the zeros left by the previous choice
    memory_reset();
    EXPECT_EQ(mem_read(0x3000), 1);
    EXPECT_EQ(mem_read(0x3002), 3);
    EXPECT_EQ(mem_read(0x3003), 0);
    SetValueStr("ExpansionROMPath", "");

    memory_set_eprom(0);
    memory_reset();
    EXPECT_EQ(std::memcmp(memory + 0x3000, rom_eprom_image, 0x700), 0);
}

TEST_F(MemoryTest, LoadRomFillsTheRangeAndStopsAtTheFileEnd)
{
    auto path = temp_file("load-rom.bin", {7, 8, 9, 10, 11});
    uint8_t buffer[8] = {};
    EXPECT_EQ(memory_load_rom(buffer, 2, 4, path.c_str()), 0);
    const uint8_t expected[8] = {0, 0, 7, 8, 9, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buffer, expected, 8), 0);
    uint8_t wide[8] = {};
    memory_load_rom(wide, 1, 7, path.c_str());
    const uint8_t expected_wide[8] = {0, 7, 8, 9, 10, 11, 0, 0};
    EXPECT_EQ(std::memcmp(wide, expected_wide, 8), 0);
}

TEST_F(MemoryTest, PointersIntoTheAddressSpace)
{
    EXPECT_EQ(rom_pointer(), memory);
    EXPECT_EQ(memory_get_video_ram_ptr(), memory + 0x3C00);
    EXPECT_EQ(memory_get_ram(), memory + 0x2FFF);
}

TEST_F(MemoryTest, DumpWrites65535Bytes)
{
    const std::filesystem::path& dir = folder.dir;
    mem_write(0x4000, 0xAB);
    auto path = dir / "memdump.bin";
    ASSERT_EQ(mem_dump(path.c_str()), 1);
    EXPECT_EQ(mem_dump((dir / "no such folder" / "memdump.bin").c_str()), 0);
    ASSERT_EQ(std::filesystem::file_size(path), 65535u);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(65535);
    in.read(bytes.data(), 65535);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x4000]), 0xAB);
    EXPECT_EQ(std::memcmp(bytes.data(), memory, 65535), 0);
}

}  // namespace
