// zelkor-headless: the emulated machine without a window, for tests, benchmarks and scripts.
//
// It starts the machine on a standard configuration, optionally types a text into it, runs a
// number of frames as fast as the host allows, and prints the screen as 16 lines of 64
// characters.

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bus/memory.h"
#include "bus/ports.h"
#include "bus/typing.h"
#include "core/frame.h"
#include "core/machine.h"
#include "host/host.h"
#include "media/tape.h"

namespace {

constexpr const char* USAGE =
    "Usage: zelkor-headless [options]\n"
    "Runs the emulated machine without a window and prints its screen.\n"
    "\n"
    "  -c, --config N    standard machine N: 0 Video Genie / Zelkor 1 (default),\n"
    "                    1 Zelkor model 2, 2 Zelkor model 3 (64 KB), 3 TRS-80 Model I\n"
    "  -f, --frames N    run N frames (default 100; 50 frames are one emulated second)\n"
    "  -t, --type TEXT   type TEXT into the machine through its keyboard entry;\n"
    "                    \\r or \\n is Return, \\\\ a backslash\n"
    "  -v, --verbose     print status bar messages as they happen\n"
    "  -h, --help        this text\n"
    "\n"
    "The screen is printed as 16 lines of 64 characters. Codes below 32 are shown as the\n"
    "character 64 above them (as the character generator does); graphics codes 128-255 are\n"
    "shown as ' ' when no block is lit and as '#' otherwise.\n"
    "\n"
    "Exit status: 0 on success, 2 on a bad option.\n";

// Status bar texts on standard output, when asked for.
class HeadlessHost : public Host {
public:
    bool verbose = false;
    void status_text(int part, const std::string& text) override
    {
        if (verbose)
            printf("[status %d] %s\n", part, text.c_str());
    }
    void message_box(const std::string& title, const std::string& text) override
    {
        printf("[%s] %s\n", title.c_str(), text.c_str());
    }
};

[[noreturn]] void bad_usage(const char* message, const char* value)
{
    fprintf(stderr, "zelkor-headless: %s%s%s\n", message, value ? ": " : "", value ? value : "");
    fprintf(stderr, "Try 'zelkor-headless --help'.\n");
    exit(2);
}

long parse_number(const char* text, long low, long high, const char* what)
{
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high)
        bad_usage(what, text);
    return value;
}

// C-style escapes of the --type text; a line ending is typed as one Return.
std::string unescape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        if (*p == 'r' || *p == 'n')
            out += "\r\n";
        else
            out += *p;
    }
    return out;
}

char screen_char(uint8_t code)
{
    if (code < 32)
        return static_cast<char>(code + 64);
    if (code >= 128)
        return (code & 0x3F) ? '#' : ' ';
    return static_cast<char>(code);
}

void print_screen()
{
    const uint8_t* video = memory_get_video_ram_ptr();
    for (int row = 0; row < 16; ++row) {
        char line[65];
        for (int col = 0; col < 64; ++col)
            line[col] = screen_char(video[row * 64 + col]);
        line[64] = '\0';
        printf("%s\n", line);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    static const option options[] = {
        {"config", required_argument, nullptr, 'c'}, {"frames", required_argument, nullptr, 'f'},
        {"type", required_argument, nullptr, 't'},   {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},         {nullptr, 0, nullptr, 0},
    };
    int config = 0;
    long frames = 100;
    const char* typed = nullptr;
    HeadlessHost headless;

    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "c:f:t:vh", options, nullptr)) != -1) {
        switch (c) {
        case 'c':
            config = static_cast<int>(parse_number(optarg, 0, 3, "configuration must be 0 to 3"));
            break;
        case 'f':
            frames = parse_number(optarg, 0, 100'000'000, "frames must be a count");
            break;
        case 't':
            typed = optarg;
            break;
        case 'v':
            headless.verbose = true;
            break;
        case 'h':
            fputs(USAGE, stdout);
            return 0;
        default:
            bad_usage("unknown option or missing value", argv[optind - 1]);
        }
    }
    if (optind < argc)
        bad_usage("unexpected argument", argv[optind]);

    host_install(&headless);
    machine_init();
    active_machine_cfg = config;
    machine_change_cfg(machine_cfg[config], 1);
    tape_init();

    if (typed) {
        std::string text = unescape(typed);
        if (!keyboard_open_from_buffer(text.c_str())) {
            fprintf(stderr, "zelkor-headless: no memory for the text to type\n");
            return 1;
        }
        memory_place_bas_trap();
    }
    for (long k = 0; k < frames; ++k)
        run_one_frame();

    print_screen();
    host_install(nullptr);
    return 0;
}
