#include "media/wav_header.h"

#include <cstring>

#include "host/little_endian.h"

void wav_make_header(uint8_t (&header)[WAV_HEADER_BYTES], uint32_t rate, uint16_t bits,
                     uint32_t data_bytes)
{
    const uint32_t frame_bytes = bits / 8;  // one channel
    std::memcpy(header, "RIFF", 4);
    write_le32(header + 4, WAV_HEADER_BYTES - 8 + data_bytes + (data_bytes & 1));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    write_le32(header + 16, 16);  // format chunk size
    write_le16(header + 20, 1);   // PCM
    write_le16(header + 22, 1);   // channels
    write_le32(header + 24, rate);
    write_le32(header + 28, rate * frame_bytes);  // bytes a second
    write_le16(header + 32, frame_bytes);
    write_le16(header + 34, bits);
    std::memcpy(header + 36, "data", 4);
    write_le32(header + 40, data_bytes);
}
