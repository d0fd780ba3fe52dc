// The main program's option flags that no device module keeps: sound output on or off, and the
// keyboard mapping as the menu shows it. The settings store keeps them (Sound, KeyMapping).
// The display options are the renderer's (video/video.h), the printer's is the printer's
// (bus/printer.h).
#pragma once

#include <cstdint>

extern int32_t g_bSound;      // sound output on; initially 1
extern int32_t g_KeyMapping;  // 1 = symbolic keyboard mapping (keyboard_change_mapping)
