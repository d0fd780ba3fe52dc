#include "media/tape_wav.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bus/ports.h"
#include "host/host.h"
#include "sound/beeper.h"
#include "sound/sound.h"
#include "z80/z80.h"

namespace {

// The 44-byte header of a recording: RIFF, WAVE, a 16-byte "fmt " chunk, then "data".
constexpr uint32_t RECORDING_HEADER_SIZE = 44;
constexpr uint32_t RIFF_SIZE_OFFSET = 4;
constexpr uint32_t DATA_SIZE_OFFSET = 40;
constexpr uint32_t MAX_RECORDING_RATE = 1'000'000;
// Sample values of the four output levels: 01 and 11 are the rest level in the middle.
constexpr uint8_t LEVEL_SAMPLE[4] = {0x46, 0x80, 0xBA, 0x80};
// A recording ends with a little silence, so that the last pulse is complete when played.
constexpr int CLOSING_SILENCE = 32;
constexpr uint8_t SILENCE = 0x80;
// The tape counter is shown only while bit 18 of the cycle count is set, so that the status bar
// is not rewritten on every pulse.
constexpr uint64_t COUNTER_SHOWN = uint64_t{1} << 18;

enum class WavMode { none, playback, recording };

struct WavFormat {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint16_t block_align;  // bytes of one frame: all channels of one sample
    uint32_t data_offset;  // file offset of the first sample
    uint32_t data_length;  // bytes of sample data (0 in a recording until it is closed)
};

WavMode mode = WavMode::none;
std::FILE* wav = nullptr;
std::string recording_path;  // the recording is cut to its length when it is closed
WavFormat format;
int rolling;                    // the Play/Record switch
uint32_t tape_pos;              // bytes of sample data played or recorded since the start
double samples_per_clk;         // playback: samples per T-state
uint64_t tape_last_read_cycle;  // playback: when samples were last consumed
int tape_read_in;               // the cassette input bit last delivered
uint64_t prev_clock;            // recording: when the output level last changed
int prev_tape_read_in;          // the input bit last shown with the tape counter

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

void put_le16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put_le32(uint8_t* p, uint32_t v)
{
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}

long file_size(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(f);
}

// Walks the RIFF chunks to "fmt " and "data". Accepts PCM of 8 or 16 bits with any number of
// channels at any rate; a data chunk longer than the file is taken as far as the file goes.
bool parse_wav(std::FILE* f, WavFormat& fmt)
{
    long size = file_size(f);
    uint8_t riff[12];
    if (size < 12 || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(riff, 1, 12, f) != 12 ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool have_format = false;
    long pos = 12;
    while (pos + 8 <= size) {
        uint8_t head[8];
        if (std::fseek(f, pos, SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8)
            return false;
        uint32_t chunk_size = le32(head + 4);
        long body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t b[16];
            if (chunk_size < 16 || std::fread(b, 1, 16, f) != 16)
                return false;
            fmt.channels = le16(b + 2);
            fmt.rate = le32(b + 4);
            fmt.block_align = le16(b + 12);
            fmt.bits = le16(b + 14);
            const uint16_t pcm = 1;
            if (le16(b) != pcm || fmt.channels == 0 || fmt.rate == 0 ||
                (fmt.bits != 8 && fmt.bits != 16) ||
                fmt.block_align != fmt.channels * (fmt.bits / 8))
                return false;
            have_format = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!have_format)
                return false;
            uint32_t in_file = static_cast<uint32_t>(size - body);
            fmt.data_offset = static_cast<uint32_t>(body);
            fmt.data_length = std::min(chunk_size, in_file) / fmt.block_align * fmt.block_align;
            return true;
        }
        if (chunk_size > static_cast<uint64_t>(size - body))
            return false;
        pos = body + static_cast<long>(chunk_size) + (chunk_size & 1);  // chunks are word-aligned
    }
    return false;
}

// The input bit of the frame at `frame`: low samples read as 1, as the machine's input does.
bool read_frame_bit(uint32_t frame, int& bit)
{
    uint8_t sample[2];
    long offset =
        static_cast<long>(format.data_offset) + static_cast<long>(frame) * format.block_align;
    size_t size = format.bits / 8;
    if (std::fseek(wav, offset, SEEK_SET) != 0 || std::fread(sample, 1, size, wav) != size)
        return false;
    if (format.bits == 16)
        bit = static_cast<int16_t>(le16(sample)) <= 0;
    else
        bit = sample[0] <= 128;
    return true;
}

// Plays `n` frames on from the current position; the last one gives the input bit. Past the end
// of the data an 8-bit recording reads as high (bit 0), a 16-bit one keeps its last bit.
int play_frames(uint32_t n)
{
    uint32_t frames = format.data_length / format.block_align;
    uint32_t at = tape_pos / format.block_align;
    uint32_t available = frames - at;
    int bit = tape_read_in;
    if (n <= available) {
        if (!read_frame_bit(at + n - 1, bit))
            bit = 0;
        tape_pos += n * format.block_align;
        return bit;
    }
    if (format.bits == 8)
        bit = 0;
    else if (available > 0)
        read_frame_bit(frames - 1, bit);
    tape_pos = frames * format.block_align;
    return bit;
}

void write_recording_header(uint32_t rate)
{
    uint8_t h[RECORDING_HEADER_SIZE] = {};
    std::memcpy(h, "RIFF", 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_le32(h + 16, 16);
    put_le16(h + 20, 1);  // PCM
    put_le16(h + 22, 1);  // mono
    put_le32(h + 24, rate);
    put_le32(h + 28, rate);  // bytes a second: one byte a sample
    put_le16(h + 32, 1);     // block alignment
    put_le16(h + 34, 8);     // bits a sample
    std::memcpy(h + 36, "data", 4);
    std::fwrite(h, 1, sizeof h, wav);
}

void append_samples(uint8_t value, uint64_t count)
{
    uint8_t block[1024];
    std::memset(block, value, sizeof block);
    while (count > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(count, sizeof block));
        std::fwrite(block, 1, n, wav);
        count -= n;
        tape_pos += static_cast<uint32_t>(n);
    }
}

// Ends a recording: the closing silence, a pad byte when the data has an odd length (RIFF chunks
// are word-aligned), the two sizes, and the file cut where the recording ends (it may have been
// rewound and recorded over with something shorter).
void finish_recording()
{
    append_samples(SILENCE, CLOSING_SILENCE);
    uint32_t data_length = tape_pos;
    uint32_t file_length = RECORDING_HEADER_SIZE + data_length;
    if (data_length & 1) {
        std::fputc(0, wav);
        ++file_length;
    }
    uint8_t size[4];
    put_le32(size, file_length - 8);
    std::fseek(wav, RIFF_SIZE_OFFSET, SEEK_SET);
    std::fwrite(size, 1, 4, wav);
    put_le32(size, data_length);
    std::fseek(wav, DATA_SIZE_OFFSET, SEEK_SET);
    std::fwrite(size, 1, 4, wav);
    std::fclose(wav);
    std::error_code ignored;
    std::filesystem::resize_file(recording_path, file_length, ignored);
}

}  // namespace

int tape_open_wav(const std::string& path)
{
    if (path.empty())
        return 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        StatusBarText("Error opening WAV file: %s", path.c_str());
        return 0;
    }
    WavFormat parsed;
    if (!parse_wav(f, parsed)) {
        std::fclose(f);
        StatusBarText("Not a PCM WAV file of 8 or 16 bits: %s", path.c_str());
        return 0;
    }
    tape_close_wav();
    tape_remove_traps();
    wav = f;
    mode = WavMode::playback;
    format = parsed;
    tape_pos = 0;
    tape_read_in = 0;
    samples_per_clk = static_cast<double>(format.rate) / static_cast<double>(z80_state.clock_hz);
    std::fprintf(stderr, "WAV. Resolution: %i\n", format.bits);
    std::fprintf(stderr, "WAV. Samples per second: %i\n", static_cast<int>(format.rate));
    std::fprintf(stderr, "WAV. Samples per clk: %f\n", samples_per_clk);
    std::fprintf(stderr, "WAV. Data offset: %u\n", format.data_offset);
    return 1;
}

int tape_create_wav(const std::string& path, uint32_t rate)
{
    tape_close_wav();
    if (path.empty() || rate == 0 || rate > MAX_RECORDING_RATE)
        return 0;
    wav = std::fopen(path.c_str(), "wb");
    if (!wav)
        return 0;
    tape_remove_traps();
    mode = WavMode::recording;
    recording_path = path;
    format = WavFormat{1, rate, 8, 1, RECORDING_HEADER_SIZE, 0};
    write_recording_header(rate);
    tape_pos = 0;
    prev_clock = z80_state.t_states;  // recording starts now, not at the last level change
    return 1;
}

void tape_close_wav()
{
    tape_read_in = 0;
    sound_update(z80_state.t_states);
    beeper_set_level(0);
    if (mode == WavMode::none)
        return;
    if (mode == WavMode::recording)
        finish_recording();
    else
        std::fclose(wav);
    wav = nullptr;
    mode = WavMode::none;
    recording_path.clear();
    tape_place_traps();
}

void tape_set_motor(int on, uint64_t cycles)
{
    if (on && !rolling) {
        // The time the tape stood still is neither played nor recorded.
        tape_last_read_cycle = cycles;
        prev_clock = cycles;
    }
    rolling = on;
}

int tape_load_wav(uint64_t cycles)
{
    if (mode != WavMode::playback || !rolling)
        return 0;
    uint32_t elapsed = static_cast<uint32_t>(cycles) - static_cast<uint32_t>(tape_last_read_cycle);
    auto n = static_cast<int64_t>(elapsed * samples_per_clk + 0.5);
    if (n == 0)
        return tape_read_in;
    tape_last_read_cycle = cycles;
    tape_read_in = play_frames(static_cast<uint32_t>(std::min<int64_t>(n, UINT32_MAX)));
    if (tape_read_in != prev_tape_read_in && (cycles & COUNTER_SHOWN)) {
        StatusBarText("Tape count: %i/%i so far, bit read: %i", static_cast<int>(tape_pos),
                      static_cast<int>(format.data_length), tape_read_in);
        prev_tape_read_in = tape_read_in;
    }
    return tape_read_in;
}

void tape_save_wav(uint64_t cycles, int level)
{
    uint32_t elapsed = static_cast<uint32_t>(cycles - prev_clock);
    prev_clock = cycles;
    if (mode != WavMode::recording || !rolling || z80_state.clock_hz == 0)
        return;
    // The interval that just ended is written with the level that starts now.
    uint64_t n = (uint64_t{elapsed} + 20) * format.rate / z80_state.clock_hz;
    append_samples(LEVEL_SAMPLE[level & 3], n);
}

void tape_wav_rewind(uint64_t cycles)
{
    if (mode != WavMode::none) {
        tape_pos = 0;
        std::fseek(wav, static_cast<long>(format.data_offset), SEEK_SET);
        StatusBarText("Tape count: %i/%i.", 0, static_cast<int>(format.data_length));
    }
    tape_last_read_cycle = cycles;
    rolling = 0;
}

void tape_clear_input() { tape_read_in = 0; }
