// The audio output driver on SDL2: the mixer's one-second ring played by the host's device.
//
// The mixer writes 20 ms fragments into our own 96000-byte ring at byte offsets; SDL's audio
// thread pulls from the ring at its play cursor, leaving silence behind, so a writer that stops
// is heard as silence rather than as the last second repeating. The position reported to the
// mixer is the play cursor plus the device's own buffer: what lies before it is already on its
// way to the speaker.
#pragma once

#include <cstdint>

struct SoundDriver;
extern SoundDriver audio_sdl_driver;  // "SDL audio"

// Opens the default output device for 16-bit mono at `sample_rate`, starts it and makes this the
// mixer's driver; 1 on success. On failure a message box names SDL's reason, the current driver
// stays, and 0 is returned. Opening an open driver does nothing and answers 1.
int audio_sdl_init(int sample_rate);
// Releases the device; the driver stays the mixer's, writes are dropped and the position is
// unknown until audio_sdl_init opens it again.
void audio_sdl_close();
// Copies `byte_count` bytes into the ring at `byte_offset`, wrapping at its end.
void audio_sdl_write(const int16_t* data, uint32_t byte_offset, uint32_t byte_count);
// The ring offset from which on new data may be written, or SOUND_POSITION_UNKNOWN when closed.
uint32_t audio_sdl_get_current_position();
// Opens the device again when the host lost it (unplugged), keeping the ring and its cursor.
void audio_sdl_reset();
void audio_sdl_pause();
void audio_sdl_resume();
// 1 while the device is open and not paused.
int audio_sdl_is_playing();

// The device's pull: copies `len` bytes from the play cursor to `out`, silences them in the ring
// and moves the cursor on. SDL's audio thread calls it; tests call it while the device is paused.
void audio_sdl_play(uint8_t* out, int len);
