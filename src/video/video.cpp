#include "video/video.h"

int32_t model3charset;

void video_set_charset(int index) { model3charset = index == 3 ? 1 : 0; }

void calculate_palette(int) {}

void crtc_vblank() {}
