// The character display renderer: video RAM (64 x 16 codes at 3C00h) becomes pixels the way the
// machine's character generator draws them, 6 x 12 pixels a cell. Codes 0-127 come from the
// 128-glyph character table, codes 128-255 are 2 x 3 block graphics.
//
// A picture is made in two stages: video RAM is drawn into a 384 x 192 frame buffer, which is
// then scaled into the canvas (dib.h) of 512 x 384 or 768 x 576 grey pixels with the display
// options; the 1-bit canvas is drawn straight from video RAM. video_render_canvas does the
// whole job in the right order; the steps are public for the tests and the benchmarks.
#pragma once

#include <cstdint>

struct Canvas;

constexpr int SCREEN_COLUMNS = 64;
constexpr int SCREEN_ROWS = 16;
constexpr int CELL_WIDTH = 6;
constexpr int CELL_LINES = 12;
constexpr int FRAME_WIDTH = SCREEN_COLUMNS * CELL_WIDTH;  // 384
constexpr int FRAME_HEIGHT = SCREEN_ROWS * CELL_LINES;    // 192

// The character table: glyph g, scan line l at g x 16 + l; lines 0-11 are drawn. Each byte is
// one line of 6 pixels, bit 5 leftmost.
extern uint8_t current_charset[2048];
// 1 while the lower-case set ("Hungarian charset v2") is active: video RAM then keeps all 8 bits.
extern int32_t model3charset;
// The intermediate picture, 384 bytes a row: 0 dark, 255 lit.
extern uint8_t frame_buffer[FRAME_HEIGHT * FRAME_WIDTH];

// Display options (settings VideoCut, VideoPage, DoubleScan, CompositeBlur, GiantScreen and
// BitDepth). The 32-column mode of the TRS-80, trs80_mode32, belongs to the port latch.
extern int32_t video_cut;        // show 32 of the 64 columns, each twice as wide
extern int32_t video_page;       // with video_cut: 0 columns 0-31, 1 columns 32-63
extern int32_t g_bDblScan;       // double scan: odd canvas rows repeat the even ones, dimmed
extern int32_t g_CompositeBlur;  // composite blur in percent, 0 = off
extern int32_t g_GiantScreen;    // 768 x 576 canvas instead of 512 x 384
extern int32_t g_1bitDisplay;    // 1-bit canvas (never with the giant screen)

void video_init();

// Builds the character table for a set: 0 "Original TRS-80 charset", 1 "Original VideoGenie
// charset", 2 "Hungarian charset v1", 3 "Hungarian charset v2", 4 the file named by the setting
// CharROMPath (8-pixel ROM form). Any other index leaves a blank table.
void video_set_charset(int index);
// The palette bit of a configuration has no effect: the picture is always a grey ramp.
void calculate_palette(int palette_bit);
// Grey level of entry i of the 8-bit canvas palette: i.
int video_get_palette_value(int i);

// Renders the emulated screen into the canvas with the current display options: the 1-bit
// renderer (and double scan) for a 1-bit canvas; frame, scaling (with the hi-res board and the
// blur) and double scan for an 8-bit one. Returns 0, drawing nothing, for a missing canvas or
// one of a size or depth the renderer does not make.
int video_render_canvas(Canvas* canvas);

// A canvas rendered before keeps what it shows: the next rendering into it draws only the
// character rows whose video RAM changed (all rows after any change of the character table, the
// display options or the canvas, and always while the hi-res board's picture is shown). The
// plain 64-column canvas without blur is drawn straight from table cells instead of through the
// frame buffer. Both give the same pixels; on by default, tests switch them off to compare.
extern bool video_skip_unchanged_rows;
extern bool video_draw_cells_directly;
// The canvas's pixels were changed or replaced outside the renderer: the next rendering draws
// every row.
void video_redraw_all();
// The canvas pixel rows [first, end) that renderings may have changed in `canvas` since the last
// call for it: every row when the last call was for another canvas, or after video_redraw_all;
// none when first == end. The window converts only these rows.
struct CanvasRows {
    int first, end;
};
CanvasRows video_take_drawn_rows(const Canvas* canvas);

// The steps of video_render_canvas, over the whole picture.
void video_render_frame(int cut, int page);  // video RAM -> frame_buffer
// frame_buffer -> the even rows of a 512-pixel canvas, or all rows of a 768-pixel one.
void video_resize_frame(uint8_t* canvas_pixels, int cut, int width, int blur);
// Fills each odd canvas row from the even row above it; unit 8 for the 512-pixel 8-bit canvas
// (dimmed to 80 %), 1 for the 1-bit canvas (copied).
void video_draw_interlaced(uint8_t* canvas_pixels, int unit);
// Video RAM -> the even rows of the 1-bit canvas (64 bytes a row, one byte a cell).
void video_render_1bit(uint8_t* canvas_pixels, int cut, int page);
// Its 32-cell variant, two bytes a cell: the even codes of a row in 32-column mode, else a page.
void video_render_1bit_32(uint8_t* canvas_pixels, int page, int mode32);

// Once per emulated frame; the vertical blank raises nothing on this machine.
void crtc_vblank();

// Geometry.
int video_get_windowx(int giant);  // canvas width: 768 or 512
int video_get_windowy(int giant);  // canvas height: 576 or 384
int video_screenx();               // 512
int video_screeny();               // 384
int video_get_rows();              // 16
int video_get_columns();           // 64
uint8_t* video_get_screen_ram();   // video RAM, 1024 bytes
