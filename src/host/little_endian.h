// Little-endian numbers in byte buffers: how the file formats the program reads and writes
// (WAV, BMP, GIF, AVI, disk image headers) store them, whatever the host's byte order.
#pragma once

#include <cstdint>

inline uint16_t read_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t read_le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The low 16 bits of `value`.
inline void write_le16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void write_le32(uint8_t* p, uint32_t value)
{
    write_le16(p, value);
    write_le16(p + 2, value >> 16);
}
