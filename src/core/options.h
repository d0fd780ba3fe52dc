// The user's option flags that the settings store keeps and the menu shows with check marks.
//
// They belong to the devices they steer (sound output, renderer, keyboard, printer); they are
// defined here until those modules keep them, so that start-up, shut-down and the desktop's menu
// can already read and change them.
#pragma once

#include <cstdint>

extern int32_t g_bSound;         // sound output on (setting Sound); initially 1
extern int32_t g_bDblScan;       // double-scan rendering (DoubleScan); initially 1
extern int32_t g_CompositeBlur;  // composite blur strength in percent, 0 = off (CompositeBlur)
extern int32_t g_1bitDisplay;    // 1-bit canvas (stored as BitDepth 1, else 8)
extern int32_t g_GiantScreen;    // 768 x 576 canvas (GiantScreen)
extern int32_t video_cut;        // show 32 of the 64 columns (VideoCut)
extern int32_t video_page;       // which 32 columns video_cut shows (VideoPage)
extern int32_t g_KeyMapping;     // 1 = symbolic keyboard mapping (KeyMapping)
extern int32_t printer_enabled;  // printer output to a file (EnablePrinter)
