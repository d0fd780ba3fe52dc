// cpm-exerciser: runs a CP/M .COM program (such as a Z80 instruction exerciser) on the
// processor over a flat 64 KB memory with a minimal CP/M console.
//
// The CP/M side is in cpm_machine.h; this file is the command around it.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cpm_machine.h"
#include "flat_memory.h"
#include "z80/z80.h"

namespace {

constexpr int EXIT_BAD_USAGE = 2;
constexpr int EXIT_SKIPPED = 77;  // CTest's SKIP_RETURN_CODE for an absent program file

constexpr int32_t RUN_SLICE = 10'000'000;

struct Options {
    const char* path = nullptr;
    uint64_t max_t_states = 0;  // 0: no limit
    long expect_ok = -1;        // -1: no expectation
    bool skip_missing = false;
};

void print_usage(FILE* out)
{
    std::fputs(
        "Usage: cpm-exerciser [options] FILE.COM\n"
        "Runs a CP/M program on the Z80 processor over a flat 64 KB memory, printing its console\n"
        "output, then the T-states executed and the T-states per second.\n"
        "\n"
        "  --max-tstates N   stop after N T-states\n"
        "  --expect-ok N     exit 1 unless the program ends with exactly N lines ending in \"OK\"\n"
        "                    and no line containing \"ERROR\"\n"
        "  --skip-missing    exit 77 (skipped) when FILE does not exist\n"
        "  --help            show this text\n",
        out);
}

bool parse_number(const char* text, uint64_t& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *end == '\0' && text[0] != '-';
}

// Returns -1 when the options are fine, else the exit status.
int parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        uint64_t number = 0;
        if (std::strcmp(arg, "--help") == 0) {
            print_usage(stdout);
            return 0;
        } else if (std::strcmp(arg, "--max-tstates") == 0) {
            if (!parse_number(i + 1 < argc ? argv[++i] : nullptr, number) || number == 0) {
                std::fprintf(stderr, "cpm-exerciser: --max-tstates needs a positive number\n");
                return EXIT_BAD_USAGE;
            }
            options.max_t_states = number;
        } else if (std::strcmp(arg, "--expect-ok") == 0) {
            if (!parse_number(i + 1 < argc ? argv[++i] : nullptr, number)) {
                std::fprintf(stderr, "cpm-exerciser: --expect-ok needs a number\n");
                return EXIT_BAD_USAGE;
            }
            options.expect_ok = static_cast<long>(number);
        } else if (std::strcmp(arg, "--skip-missing") == 0) {
            options.skip_missing = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "cpm-exerciser: unknown option %s (see --help)\n", arg);
            return EXIT_BAD_USAGE;
        } else if (options.path) {
            std::fprintf(stderr, "cpm-exerciser: only one program file, please (see --help)\n");
            return EXIT_BAD_USAGE;
        } else {
            options.path = arg;
        }
    }
    if (!options.path) {
        std::fprintf(stderr, "cpm-exerciser: no program file given (see --help)\n");
        return EXIT_BAD_USAGE;
    }
    return -1;
}

// The console: echoes the program's output and counts the result lines of an exerciser.
struct Console {
    std::string line;
    long ok_lines = 0;
    long error_lines = 0;
} console;

void console_put(uint8_t c)
{
    std::fputc(c, stdout);
    if (c == '\n') {
        std::fflush(stdout);
        while (!console.line.empty() && (console.line.back() == '\r' || console.line.back() == ' '))
            console.line.pop_back();
        if (console.line.size() >= 2 && console.line.compare(console.line.size() - 2, 2, "OK") == 0)
            ++console.ok_lines;
        if (console.line.find("ERROR") != std::string::npos)
            ++console.error_lines;
        console.line.clear();
    } else {
        console.line.push_back(static_cast<char>(c));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int status = parse_options(argc, argv, options); status >= 0)
        return status;

    flat_reset();
    if (!cpm_load(options.path)) {
        std::error_code error;
        if (options.skip_missing && !std::filesystem::exists(options.path, error)) {
            std::printf("cpm-exerciser: %s not found: skipped\n", options.path);
            return EXIT_SKIPPED;
        }
        std::fprintf(stderr, "cpm-exerciser: cannot load %s (unreadable, empty or over %d bytes)\n",
                     options.path, CPM_BDOS_ENTRY - CPM_LOAD_ADDRESS);
        return 1;
    }
    cpm_start(console_put);

    const uint64_t start_t_states = z80_state.t_states;
    const auto start_time = std::chrono::steady_clock::now();
    bool ended = false;
    for (;;) {
        const uint64_t spent = z80_state.t_states - start_t_states;
        int32_t slice = RUN_SLICE;
        if (options.max_t_states) {
            if (spent >= options.max_t_states)
                break;
            if (options.max_t_states - spent < static_cast<uint64_t>(slice))
                slice = static_cast<int32_t>(options.max_t_states - spent);
        }
        if (z80_run(slice)) {
            ended = true;
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time).count();
    const uint64_t executed = z80_state.t_states - start_t_states;

    std::fflush(stdout);
    std::printf("\n%s after %" PRIu64 " T-states\n", ended ? "Program ended" : "Stopped", executed);
    std::printf("T-states per second: %.0f (%.3f s)\n", seconds > 0 ? executed / seconds : 0.0,
                seconds);
    if (options.expect_ok < 0)
        return 0;
    std::printf("Lines ending in OK: %ld, lines with ERROR: %ld, expected OK: %ld\n",
                console.ok_lines, console.error_lines, options.expect_ok);
    return ended && console.ok_lines == options.expect_ok && console.error_lines == 0 ? 0 : 1;
}
