// Frame presentation: bringing the rendered canvas onto the host display, sizing the main window
// around it, and switching between the window and full screen.
//
// In a window the canvas is drawn 1:1 at (4, 4) of the client area; in full screen the window
// covers the screen and the canvas is stretched to the largest 4:3 area, black around it (the
// display mode itself is never changed).
#pragma once

#include <cstdint>

extern int32_t g_bFullScreen;  // 1 while the display is full screen
extern int32_t cx, cy;         // the main window's size for the current canvas (window mode)

// Renders video RAM into the canvas, shows it and clears screen_dirty. Nothing without a canvas.
void update_screen();
// Recreates the canvas for the screen mode (recreate_bitmap), sizes the window around it keeping
// its top-left corner, and marks the screen for redrawing.
void set_screen_params(int giant, int bits);
// Switches to full screen when full_screen_now is 0, back to the window when it is 1. Returns 1
// when the switch happened. The caller toggles g_bFullScreen and the status bar.
int ChangeCoopLevel(int full_screen_now);
