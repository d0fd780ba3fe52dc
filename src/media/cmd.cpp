#include "media/cmd.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "media/tape.h"
#include "z80/z80_bus.h"

namespace {

constexpr int CMD_LOAD_BLOCK = 1;
constexpr int CMD_TRANSFER = 2;
constexpr int TOKENIZED_BASIC_MARK = 0xFF;
constexpr int LEADER_LENGTH = 256;
constexpr uint8_t SYNC = 0xA5;
constexpr uint8_t BASIC_MARK = 0xD3;
constexpr uint8_t SYSTEM_MARK = 0x55;
constexpr uint8_t SYSTEM_BLOCK = 0x3C;
constexpr uint8_t SYSTEM_END = 0x78;
constexpr uint8_t DUMP_LEADER = 0xAA;
constexpr uint8_t END_OF_FILE = 0x1A;
constexpr size_t TAPE_NAME_LENGTH = 6;
constexpr int REQUEST_FIELD = 6;

// Records are numbered for the whole run, across loads, in the diagnostics.
int cmd_blocks;

// Reads a little-endian address; false at the end of the file.
bool read_address(std::FILE* file, uint16_t& address)
{
    int low = std::fgetc(file);
    int high = std::fgetc(file);
    if (low == EOF || high == EOF)
        return false;
    address = static_cast<uint16_t>(low | high << 8);
    return true;
}

// The file's name without its folder.
std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint16_t request_address(const char* request, int field)
{
    char text[REQUEST_FIELD] = {};
    std::strncpy(text, request + field * REQUEST_FIELD, REQUEST_FIELD - 1);
    return static_cast<uint16_t>(std::strtoul(text, nullptr, 16));
}

void put(std::FILE* f, uint8_t value) { std::fputc(value, f); }

}  // namespace

int load_cmd(std::FILE* file, uint16_t& entry)
{
    entry = 0;
    for (;;) {
        int type = std::fgetc(file);
        if (type == EOF)
            return 0;
        std::fprintf(stderr, "Block #%02i, type %i: \n", ++cmd_blocks, type);
        int length = std::fgetc(file);
        if (length == EOF)
            return 1;
        if (length == 0)
            length = 256;

        uint16_t address;
        if (type == CMD_LOAD_BLOCK) {
            if (!read_address(file, address))
                return 1;
            int count = length - 2 > 0 ? length - 2 : length + 254;
            std::printf("load from address %04xh, %i bytes.\n", address, count);
            for (int k = 0; k < count; ++k) {
                int c = std::fgetc(file);
                if (c == EOF)
                    return 1;
                mem_write(address++, static_cast<uint8_t>(c));
            }
        } else if (type == CMD_TRANSFER) {
            if (length != 2)
                return 0;
            if (!read_address(file, address))
                return 1;
            entry = address;
            std::fprintf(stderr, "start address at %xh.\n", entry);
            return 1;
        } else {
            std::fprintf(stderr, "unsupported block type %i of size %i, at offset: %i.\n", type,
                         length, static_cast<int>(std::ftell(file)));
            for (int k = 0; k < length && std::fgetc(file) != EOF; ++k) {
            }
        }
    }
}

int is_tokenized_bas(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    int first = std::fgetc(f);
    std::fclose(f);
    return first == TOKENIZED_BASIC_MARK;
}

int bas_to_cas_open(const std::string& path)
{
    std::FILE* source = std::fopen(path.c_str(), "rb");
    if (!source) {
        tape_detach_cas();
        return 0;
    }
    tape_close_wav();
    std::FILE* image = tape_create_temporary_image();
    std::string name = base_name(path);
    name = name.substr(0, name.rfind('.'));
    if (!image || name.empty() || std::fgetc(source) != TOKENIZED_BASIC_MARK) {
        std::fclose(source);
        return 0;
    }

    for (int k = 0; k < LEADER_LENGTH; ++k)
        put(image, 0x00);
    for (uint8_t b : {SYNC, BASIC_MARK, BASIC_MARK, BASIC_MARK})
        put(image, b);
    put(image, static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[0]))));
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, source)) > 0;)
        std::fwrite(buffer, 1, n, image);
    std::fclose(source);
    put(image, END_OF_FILE);
    std::fflush(image);
    std::fseek(image, 0, SEEK_SET);
    return 1;
}

int tape_dump_cas(const std::string& path, const char* request)
{
    uint16_t first = request_address(request, 0);
    uint16_t last = request_address(request, 1);
    uint16_t entry = request_address(request, 2);
    if (last < first)
        return 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;

    for (int k = 0; k < LEADER_LENGTH; ++k)
        put(f, DUMP_LEADER);
    put(f, SYNC);
    put(f, SYSTEM_MARK);
    std::string name = base_name(path);
    name = name.substr(0, std::min(name.find('.'), TAPE_NAME_LENGTH));
    name.resize(TAPE_NAME_LENGTH, ' ');
    for (char c : name)
        put(f, static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c))));

    uint16_t address = first;
    for (uint32_t remaining = last - first + 1u; remaining > 0;) {
        uint32_t n = std::min<uint32_t>(remaining, 256);
        uint8_t low = static_cast<uint8_t>(address);
        uint8_t high = static_cast<uint8_t>(address >> 8);
        uint8_t checksum = static_cast<uint8_t>(low + high);
        for (uint8_t b : {SYSTEM_BLOCK, static_cast<uint8_t>(n), low, high})
            put(f, b);
        for (uint32_t k = 0; k < n; ++k) {
            uint8_t value = mem_read(address++);
            checksum = static_cast<uint8_t>(checksum + value);
            put(f, value);
        }
        put(f, checksum);
        remaining -= n;
    }
    put(f, SYSTEM_END);
    put(f, static_cast<uint8_t>(entry));
    put(f, static_cast<uint8_t>(entry >> 8));
    bool written = !std::ferror(f);
    return std::fclose(f) == 0 && written;
}
