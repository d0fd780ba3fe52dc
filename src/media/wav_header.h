// The canonical 44-byte header of a WAV file of mono PCM samples: "RIFF", "WAVE", a 16-byte
// "fmt " chunk and the head of the "data" chunk, the samples following at once. The cassette
// recorder and zelkor-headless's sound output write their files with it.
#pragma once

#include <cstdint>

constexpr uint32_t WAV_HEADER_BYTES = 44;

// The header of `data_bytes` bytes of samples of `bits` bits (8 or 16) at `rate` samples a
// second. An odd data length is followed by a pad byte in the file, which the RIFF size counts.
void wav_make_header(uint8_t (&header)[WAV_HEADER_BYTES], uint32_t rate, uint16_t bits,
                     uint32_t data_bytes);
