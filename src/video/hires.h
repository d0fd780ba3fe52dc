// The Lowe LE18 high-resolution board: a 384 x 192 bitmap that the program writes through ports
// ECh-EFh and that is shown over the text screen, each lit board pixel inverting the text pixel
// below it.
//
//   ECh  pixel data: bits 0-5 are the 6 pixels of the cell at (x, y), bit 0 leftmost
//   EDh  x: the column of 6 pixels, 0-63
//   EEh  y: the row, 0-255 (rows 192-255 are kept but never shown)
//   EFh  display switch, bit 0
#pragma once

#include <cstdint>

constexpr int LOWE_WIDTH = 384;
constexpr int LOWE_ROWS = 256;
constexpr int LOWE_SHOWN_ROWS = 192;

struct LoweBoard {
    int32_t enabled;  // fitted (setting HiResLowe)
    int32_t x;
    int32_t y;
    int32_t display;
    uint8_t pixels[LOWE_ROWS * LOWE_WIDTH];  // 0 off, 255 on; row r at r x 384
};

extern LoweBoard lowe;

// Fits the board: registers and pixels cleared.
void hires_lowe_init();
// Removes the board; its memory keeps its contents (and port accesses keep changing them).
void hires_lowe_destroy();

// Processor accesses to ports ECh-EFh, whether or not the board is fitted.
void hires_lowe_write_reg(int port, int value);
int hires_lowe_read_reg(int port);

// The board's picture over one 384-pixel frame-buffer line (row 0-191): each pixel XOR the
// board's, while the board is fitted and its display is on.
void hires_lowe_render_x(uint8_t* line, int row);
