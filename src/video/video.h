// The character display renderer.
#pragma once

#include <cstdint>

// 1 with the lower-case character set, whose video RAM keeps all 8 bits.
extern int32_t model3charset;

void video_set_charset(int index);
void calculate_palette(int palette_bit);
// Once per emulated frame; the video vertical blank raises nothing on this machine.
void crtc_vblank();
