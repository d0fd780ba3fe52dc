#include "bus/memory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "bus/idle_wait.h"
#include "bus/keyboard.h"
#include "bus/ports.h"
#include "bus/printer.h"
#include "core/machine.h"
#include "core/settings.h"
#include "media/wd1771.h"
#include "rom_images.h"
#include "video/video.h"
#include "z80/z80.h"

uint8_t memory[65536];
uint8_t active_rom[12288];
uint8_t current_eprom[2048];
int32_t ram_mask = 0x3FFF;
int32_t screen_dirty;
const uint8_t* bus_read_pages[BUS_PAGES];
uint8_t* bus_write_pages[BUS_PAGES];

namespace {

constexpr int TRS80_ENTRY = 3;

// Accesses to the device page 3700h-37FFh that no device answers are reported, not refused.
void trace_read(uint16_t address)
{
    fprintf(stderr, "Address %04Xh read in cycle %i at address %04Xh.\n", address,
            static_cast<int>(z80_state.t_states), z80_state.pc);
}

void trace_write(uint16_t address, uint8_t value)
{
    fprintf(stderr, "Address %02Xh, %02Xh in cycle %i at address %04Xh.\n", address, value,
            static_cast<int>(z80_state.t_states), z80_state.pc);
}

uint8_t device_page_read(uint16_t address)
{
    switch (address) {
    case 0x37E0:
        return static_cast<uint8_t>(wd1771_read_irq());
    case 0x37E1:
        return 0;
    case 0x37E4:
        if (active_machine_cfg == TRS80_ENTRY)
            return memory_tape_read();
        return static_cast<uint8_t>(wd1771_read_irq());
    case 0x37EC:
    case 0x37ED:
    case 0x37EE:
    case 0x37EF:
        return static_cast<uint8_t>(wd1771_read_reg(address));
    default:
        trace_read(address);
        return memory[address];
    }
}

void device_page_write(uint16_t address, uint8_t value)
{
    switch (address) {
    case 0x37E0:
    case 0x37E1:
        wd1771_device_select(value);
        break;
    case 0x37E4:  // cassette select latch: no effect
        break;
    case 0x37E8:
        if (active_machine_cfg == TRS80_ENTRY)
            print_byte_sync(value);
        break;
    case 0x37EC:
    case 0x37ED:
    case 0x37EE:
    case 0x37EF:
        wd1771_write_reg(address, value);
        break;
    default:
        trace_write(address, value);
        break;
    }
    memory[address] = value;
}

void apply_patches(uint8_t* image, size_t size, const RomPatchList& list)
{
    for (size_t k = 0; k < list.count; ++k)
        if (list.entries[k].offset < size)
            image[list.entries[k].offset] = static_cast<uint8_t>(list.entries[k].value);
}

void clear_ram() { std::memset(memory + 0x4000, 0, sizeof memory - 0x4000); }

// The address decoder, the keyboard's page apart (decode_read answers it).
[[gnu::noinline]] uint8_t decode_other_read(uint16_t address)
{
    switch (address >> 12) {
    case 0x3:
        if (address >= 0x3700 && address < 0x3800) {
            idle_disturb();
            return device_page_read(address);
        }
        return memory[address];  // EPROM, video RAM
    case 0x8:
    case 0x9:
    case 0xA:
    case 0xB:
    case 0xC:
    case 0xD:
    case 0xE:
    case 0xF:
        return ram_mask == 0x3FFF ? 0xFF : memory[address];
    default:
        return memory[address];
    }
}

// The keyboard apart from the rest: a ROM waiting for a key reads it all the time.
[[gnu::noinline]] uint8_t decode_read(uint16_t address)
{
    if ((address & 0xFC00) == 0x3800)
        return keyboard_read(static_cast<uint8_t>(address));
    return decode_other_read(address);
}

// The bytes written while writes are watched (memory_watch_writes), each with what it held
// before the first of them; a write beyond the log's room ends the watch.
struct WatchedByte {
    uint16_t address;
    uint8_t before;
};
WatchedByte watched_bytes[MEMORY_WATCHED_BYTES];
int watched_count = -1;  // -1: no watch
// The write pages as they were when the watch began: its end puts them back as they were
// instead of working all pages out again (a waiting program's watch ends every frame).
uint8_t* unwatched_write_pages[BUS_PAGES];

void end_watch()
{
    watched_count = -1;
    std::copy(std::begin(unwatched_write_pages), std::end(unwatched_write_pages), bus_write_pages);
}

void watch_write(uint16_t address)
{
    for (int k = 0; k < watched_count; ++k)
        if (watched_bytes[k].address == address)
            return;
    if (watched_count == MEMORY_WATCHED_BYTES) {
        end_watch();  // no repetition of a short pass: the pages take writes again
        return;
    }
    watched_bytes[watched_count++] = {address, memory[address]};
}

[[gnu::noinline]] void decode_write(uint16_t address, uint8_t value)
{
    if (watched_count >= 0)
        watch_write(address);
    if (address >= 0x4000) {
        memory[address] = value;  // with 16 KB, writes above 7FFFh land but read back as FFh
        return;
    }
    if (address < 0x3700 || (address >= 0x3800 && address < 0x3C00))
        return;  // ROM, EPROM, keyboard
    if (address < 0x3800) {
        idle_disturb();
        device_page_write(address, value);
        return;
    }
    // Video RAM: without the lower-case character set the machine has no bit 6 in video RAM;
    // it reads back as the inverse of bit 7 or bit 5, as the character generator expects.
    if (!model3charset && !(value & 0xA0))
        value |= 0x40;
    memory[address] = value;
    screen_dirty = 1;
}

// Memory in pages of 1 KB (bus_read_pages and bus_write_pages of z80/z80_bus.h). A page that
// reads (or takes writes) as plain bytes has a pointer to them, and the access is a load or a
// store; a null page sends the access to the address decoder (devices, the keyboard, ROM and
// video RAM writes), which gives the same result.
constexpr int page_of(uint16_t address) { return address >> BUS_PAGE_BITS; }

// What the upper 32 KB read as when only 16 KB of RAM is fitted.
constexpr auto unfitted_page = [] {
    std::array<uint8_t, 1 << BUS_PAGE_BITS> bytes{};
    bytes.fill(0xFF);
    return bytes;
}();

bool use_page_tables = true;

// The pages that read or take writes as plain memory, for the RAM size in ram_mask. Read: ROM,
// the EPROM's first page, video RAM and RAM (the EPROM's second page holds the device
// addresses, the next one the keyboard). Write: RAM only; video RAM writes are decoded.
void map_pages()
{
    watched_count = -1;
    for (int page = 0; page < BUS_PAGES; ++page) {
        const auto address = static_cast<uint16_t>(page << BUS_PAGE_BITS);
        uint8_t* bytes = memory + address;
        const bool decoded_read = page == page_of(0x3400) || page == page_of(0x3800);
        const bool unfitted = address >= 0x8000 && ram_mask == 0x3FFF;
        const uint8_t* read = unfitted ? unfitted_page.data() : bytes;
        bus_read_pages[page] = use_page_tables && !decoded_read ? read : nullptr;
        bus_write_pages[page] = use_page_tables && address >= 0x4000 ? bytes : nullptr;
    }
}

}  // namespace

void memory_use_page_tables(bool on)
{
    use_page_tables = on;
    map_pages();
}

void memory_watch_writes(bool on)
{
    if (watched_count >= 0)
        end_watch();
    if (!on)
        return;
    watched_count = 0;
    std::copy(std::begin(bus_write_pages), std::end(bus_write_pages), unwatched_write_pages);
    std::fill(std::begin(bus_write_pages), std::end(bus_write_pages), nullptr);
}

bool memory_writes_undone()
{
    if (watched_count < 0)
        return false;
    for (int k = 0; k < watched_count; ++k)
        if (memory[watched_bytes[k].address] != watched_bytes[k].before)
            return false;
    return true;
}

// The processor's accesses. Forced inline: the whole-program optimiser then puts a page lookup
// at every access of the interpreter instead of a call (the compiler warns that it cannot
// promise this for a function of another file; with link-time optimisation it does).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] uint8_t mem_read(uint16_t address)
{
    const uint8_t* page = bus_read_pages[address >> BUS_PAGE_BITS];
    return page ? page[address & BUS_PAGE_MASK] : decode_read(address);
}

[[gnu::always_inline]] void mem_write(uint16_t address, uint8_t value)
{
    uint8_t* page = bus_write_pages[address >> BUS_PAGE_BITS];
    if (page)
        page[address & BUS_PAGE_MASK] = value;
    else
        decode_write(address, value);
}
#pragma GCC diagnostic pop

void memory_init() { map_pages(); }

void memory_set_active_setup(int setup)
{
    if (setup == 0)
        ram_mask = 0x3FFF;
    else if (setup == 1)
        ram_mask = 0xFFFF;
    map_pages();
    clear_ram();
}

void memory_set_basic_rom(int set)
{
    std::memcpy(active_rom, rom_basic_image, sizeof active_rom);
    switch (set) {
    case 1:
        apply_patches(active_rom, sizeof active_rom, diff_basic3);
        break;
    case 2:
        apply_patches(active_rom, sizeof active_rom, trs80_rom_diff);
        break;
    case 3:
        memory_load_rom_setting("BasicROMPath", active_rom, sizeof active_rom);
        break;
    default:
        break;
    }
    if (cas_traps_installed)
        tape_place_traps();
}

void memory_set_eprom(int variant)
{
    switch (variant) {
    case 0:
        std::memcpy(current_eprom, rom_eprom_image, sizeof current_eprom);
        break;
    case 1:
        std::memcpy(current_eprom, rom_eprom_image, sizeof current_eprom);
        apply_patches(current_eprom, sizeof current_eprom, diff_monitor_hu);
        break;
    case 2:
        std::memcpy(current_eprom, rom_eprom_image, sizeof current_eprom);
        apply_patches(current_eprom, sizeof current_eprom, diff_monitor3);
        break;
    case 3:
        std::memset(current_eprom, 0, sizeof current_eprom);
        break;
    case 4:
        memory_load_rom_setting("ExpansionROMPath", current_eprom, sizeof current_eprom);
        break;
    default:
        break;
    }
}

void memory_reset()
{
    std::memcpy(memory, active_rom, sizeof active_rom);
    std::memcpy(memory + 0x3000, current_eprom, sizeof current_eprom);
    clear_ram();
    if (cas_traps_installed)
        tape_place_traps();
}

int memory_load_rom(uint8_t* buffer, int first, int last, const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return 0;
    for (int k = first; k <= last; ++k) {
        int c = fgetc(f);
        if (c == EOF)
            break;
        buffer[k] = static_cast<uint8_t>(c);
    }
    fclose(f);
    return 0;
}

void memory_load_rom_setting(const char* setting, uint8_t* buffer, size_t size)
{
    const std::string path = GetValueString(setting);
    if (!path.empty())
        memory_load_rom(buffer, 0, static_cast<int>(size) - 1, path.c_str());
}

uint8_t* rom_pointer() { return memory; }
uint8_t* memory_get_video_ram_ptr() { return memory + VIDEO_RAM_START; }
uint8_t* memory_get_ram() { return memory + 0x2FFF; }

int mem_dump(const char* path)
{
    FILE* f = fopen(path, "wb");
    if (!f)
        return 0;
    const bool written = fwrite(memory, 1, 65535, f) == 65535;
    return fclose(f) == 0 && written ? 1 : 0;
}
