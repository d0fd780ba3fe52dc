// zelkor-headless: the machine's sound written to a WAV file (16-bit mono, 48000 a second), so
// that scripts and tests can listen to and measure what the machine played.
//
// The file takes the place of the audio device: every fragment the mixer completes is appended,
// in order, whatever ring offset it was meant for. The file cannot tell a position, so the mixer
// sends exactly one fragment per completed fragment and never adds or holds one back.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/headless.h"
#include "sound/sound.h"

namespace {

constexpr uint32_t WAV_HEADER_BYTES = 44;
// The RIFF size fields are 32-bit: past this the samples are dropped, and the run says so.
constexpr uint32_t WAV_MAX_DATA_BYTES = 0xFFFFFFFFu - WAV_HEADER_BYTES;

std::string wav_path;
FILE* wav_file;
uint32_t data_bytes;
bool write_failed;
bool truncated;

void put_le(uint8_t* at, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        at[k] = static_cast<uint8_t>(value >> (8 * k));
}

// The canonical 44-byte header of PCM data: one channel, 16 bits, 48000 samples a second.
bool write_header()
{
    uint8_t h[WAV_HEADER_BYTES];
    std::memcpy(h, "RIFF", 4);
    put_le(h + 4, data_bytes + WAV_HEADER_BYTES - 8, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_le(h + 16, 16, 4);                     // format chunk size
    put_le(h + 20, 1, 2);                      // PCM
    put_le(h + 22, 1, 2);                      // channels
    put_le(h + 24, SOUND_SAMPLE_RATE, 4);
    put_le(h + 28, SOUND_SAMPLE_RATE * 2, 4);  // bytes a second
    put_le(h + 32, 2, 2);                      // bytes a sample frame
    put_le(h + 34, 16, 2);                     // bits a sample
    std::memcpy(h + 36, "data", 4);
    put_le(h + 40, data_bytes, 4);
    return fseek(wav_file, 0, SEEK_SET) == 0 && fwrite(h, 1, sizeof h, wav_file) == sizeof h &&
           fseek(wav_file, 0, SEEK_END) == 0;
}

// Samples are 16-bit little-endian in the file, as they are in memory on the hosts we run on.
void append(const int16_t* samples, uint32_t byte_count)
{
    if (!wav_file || write_failed)
        return;
    if (byte_count > WAV_MAX_DATA_BYTES - data_bytes) {
        truncated = true;
        return;
    }
    if (fwrite(samples, 1, byte_count, wav_file) != byte_count)
        write_failed = true;
    data_bytes += byte_count;
}

int wav_open(int) { return wav_file != nullptr; }
void wav_nothing() {}
void wav_write(const int16_t* data, uint32_t, uint32_t byte_count) { append(data, byte_count); }
uint32_t wav_position() { return SOUND_POSITION_UNKNOWN; }

SoundDriver wav_driver = {"WAV file", wav_open,    wav_nothing, wav_write,
                          wav_nothing, wav_nothing, wav_nothing, wav_position};

std::string take_sound_wav(const char* value)
{
    wav_path = value;
    return "";
}

std::string start()
{
    if (wav_path.empty())
        return "";
    data_bytes = 0;
    write_failed = false;
    truncated = false;
    wav_file = fopen(wav_path.c_str(), "wb");
    if (!wav_file)
        return "cannot create the sound file " + wav_path + ": " + strerror(errno);
    if (!write_header())
        return "cannot write the sound file " + wav_path + ": " + strerror(errno);
    sound_register_driver(&wav_driver);
    return "";
}

int finish()
{
    if (!wav_file)
        return 0;
    // The fragment still being filled holds the last samples the machine played.
    append(sound_get_buffer_ptr(), sound_update_pos * 2);
    bool ok = !write_failed && write_header();
    ok = (fclose(wav_file) == 0) && ok;
    wav_file = nullptr;
    sound_register_driver(&null_driver);
    if (!ok) {
        fprintf(stderr, "zelkor-headless: writing the sound file %s failed\n", wav_path.c_str());
        return 1;
    }
    if (truncated)
        fprintf(stderr, "zelkor-headless: the sound file %s reached the WAV size limit; later "
                        "sound was left out\n", wav_path.c_str());
    return 0;
}

}  // namespace

extern const HeadlessModule headless_sound = {
    .options =
        {
            {"sound-wav", 0, "PATH",
             "write the sound to the WAV file PATH (16-bit mono, 48000 Hz)", take_sound_wav},
        },
    .start = start,
    .finish = finish,
};
