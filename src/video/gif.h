// GIF screenshots: the 8-bit canvas as a GIF87a file, compressed by our own LZW encoder.
// The pixel values are the palette indices; the 1-bit canvas cannot be written as GIF.
#pragma once

#include <cstdint>

struct Canvas;
struct PaletteEntry;

// Writes a picture of width x height palette indices (rows top to bottom) with a 256-entry
// palette, or the grey ramp (entry i = i, i, i) when there is none. Returns 1, or 0 when the
// size does not fit the format or the file could not be written.
int gif_save(const char* path, int width, int height, const uint8_t* pixels,
             const PaletteEntry* palette);

// The canvas as a GIF file. Returns 0 for a canvas that is not 8-bit (no file is created) or
// when the file could not be written; on success the status bar says "Screenshot saved: <path>".
int gif_write_as(const char* path, const Canvas* c);
// The quick screenshot as GIF under the next free name.
int gif_write(const Canvas* c);
