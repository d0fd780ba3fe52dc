#include "video/video.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "bus/memory.h"
#include "bus/ports.h"
#include "charsets.h"
#include "video/dib.h"
#include "video/hires.h"

uint8_t current_charset[2048];
int32_t model3charset;
uint8_t frame_buffer[FRAME_HEIGHT * FRAME_WIDTH];

int32_t video_cut;
int32_t video_page;
int32_t g_bDblScan = 1;
int32_t g_CompositeBlur;
int32_t g_GiantScreen;
int32_t g_1bitDisplay;

namespace {

constexpr int GLYPH_BYTES = 16;
constexpr int NORMAL_WIDTH = 512;
constexpr int GIANT_WIDTH = 768;
constexpr int ONE_BIT_ROW_BYTES = 64;

// A grey level on the dimmed rows of double scan: 80 %, v * 80 / 100, from a table (a lookup
// per pixel, and no vector multiply whose result could depend on the processor's emulation).
constexpr auto dim_levels = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v)
        table[v] = static_cast<uint8_t>(v * 80 / 100);
    return table;
}();
uint8_t dimmed(unsigned v) { return dim_levels[v]; }

// The 1-bit canvas shows a half block as 4 pixels: none, left, right, both.
constexpr uint8_t one_bit_blocks[4] = {0x00, 0xF0, 0x0F, 0xFF};

// Every pixel of a 4-pixel pattern doubled: b3 b2 b1 b0 -> b3 b3 b2 b2 b1 b1 b0 b0.
constexpr auto doubled_nibbles = [] {
    std::array<uint8_t, 16> table{};
    for (int n = 0; n < 16; ++n)
        for (int b = 0; b < 4; ++b)
            if (n & (1 << b))
                table[n] |= static_cast<uint8_t>(3 << (2 * b));
    return table;
}();

// An 8-pixel ROM line (pixels in bits 7-3) in table form: a blank leftmost pixel, then the five.
void load_rom_form(const uint8_t* image)
{
    for (size_t k = 0; k < sizeof current_charset; ++k)
        current_charset[k] = image[k] >> 3;
}

// A glyph of an image whose glyphs are stored one line lower than they are shown.
void load_glyph_moved_up(int glyph, const uint8_t* source)
{
    uint8_t* target = current_charset + glyph * GLYPH_BYTES;
    std::memcpy(target, source + 1, GLYPH_BYTES - 1);
    target[GLYPH_BYTES - 1] = 0;
}

// The Video Genie set is the first Hungarian set with plain ASCII where that one has letters.
void load_video_genie_set()
{
    load_rom_form(charset2.data());
    for (int g = 0; g < 4; ++g)
        load_glyph_moved_up('[' + g, charset_brackets.data() + g * GLYPH_BYTES);
    // @ ^ ` come from the second set, whose glyphs stand 3 lines lower and one pixel further
    // right; this places them one pixel left of the others.
    for (int g : {'@', '^', '`'})
        for (int line = 0; line < CELL_LINES; ++line)
            current_charset[g * GLYPH_BYTES + line] = charset3[g * GLYPH_BYTES + line + 3] >> 2;
    for (int g = '|'; g <= '~'; ++g)
        load_glyph_moved_up(g, charset_trs.data() + g * GLYPH_BYTES);
}

// The table is blank when this starts: a short or missing file leaves the rest of it blank.
void load_custom_set()
{
    memory_load_rom_setting("CharROMPath", current_charset, sizeof current_charset);
    for (uint8_t& byte : current_charset)
        byte >>= 3;
}

// The video RAM code shown in cell k of character row r.
uint8_t cell_code(const uint8_t* video, int r, int k, int cut, int page, int mode32)
{
    if (mode32)
        return video[r * SCREEN_COLUMNS + 2 * k];
    if (cut)
        return video[r * SCREEN_COLUMNS + (page ? 32 : 0) + k];
    return video[r * SCREEN_COLUMNS + k];
}

// Block graphics: bits 0-1 light the top third, 2-3 the middle, 4-5 the bottom (left, right).
constexpr int block_shift(int line) { return line / 4 * 2; }

// A 6-pixel line pattern (bit 5 leftmost) as frame-buffer pixels, 8 bytes per entry.
constexpr auto pattern_pixels = [] {
    std::array<std::array<uint8_t, 8>, 64> table{};
    for (int pattern = 0; pattern < 64; ++pattern)
        for (int i = 0; i < CELL_WIDTH; ++i)
            table[pattern][i] = (pattern >> (5 - i)) & 1 ? 255 : 0;
    return table;
}();

// The line patterns of each block graphic (bits 0-5 of its code).
constexpr auto block_lines = [] {
    std::array<std::array<uint8_t, GLYPH_BYTES>, 64> table{};
    for (int blocks = 0; blocks < 64; ++blocks)
        for (int line = 0; line < CELL_LINES; ++line) {
            const int s = block_shift(line);
            table[blocks][line] = static_cast<uint8_t>(((blocks >> s) & 1 ? 0x38 : 0) |
                                                       ((blocks >> (s + 1)) & 1 ? 0x07 : 0));
        }
    return table;
}();

// The line patterns of the cell showing `code`: its glyph's, or its block graphic's.
const uint8_t* cell_lines(uint8_t code)
{
    return code < 128 ? current_charset + code * GLYPH_BYTES : block_lines[code & 63].data();
}

// The 6-pixel pattern (bit 5 leftmost) of scan line `line` of the cell showing `code`.
unsigned cell_pattern(uint8_t code, int line) { return cell_lines(code)[line] & 63u; }

// Six pixels of scan line `line` of the cell showing `code`.
void draw_cell_line(uint8_t* out, uint8_t code, int line)
{
    std::memcpy(out, pattern_pixels[cell_pattern(code, line)].data(), CELL_WIDTH);
}

// The 8-pixel pattern of a cell line on the 1-bit canvas.
uint8_t one_bit_pattern(uint8_t code, int line)
{
    if (code < 128)
        return current_charset[code * GLYPH_BYTES + line];
    return one_bit_blocks[(code >> block_shift(line)) & 3];
}

// The composite signal smears each pixel into the next: a running low-pass filter.
void blur_giant_line(int* t, int blur)
{
    int prev = t[0];
    for (int i = 0; i < GIANT_WIDTH; ++i) {
        t[i] -= (t[i] - prev) * blur / 100;
        prev = t[i];
    }
}

void resize_giant(uint8_t* canvas_pixels, bool narrow, int blur, int first, int end)
{
    for (int y = first; y < end; ++y) {
        uint8_t* row = frame_buffer + y * FRAME_WIDTH;
        if (narrow)  // from the right, so no source pixel is overwritten before it is read
            for (int x = FRAME_WIDTH - 1; x >= 0; --x)
                row[x] = row[x / 2];
        hires_lowe_render_x(row, y);

        int t[GIANT_WIDTH];
        for (int x = 0; x < FRAME_WIDTH; ++x)
            t[2 * x] = t[2 * x + 1] = row[x];
        if (blur)
            blur_giant_line(t, blur);
        uint8_t* out = canvas_pixels + 3 * y * GIANT_WIDTH;
        for (int i = 0; i < GIANT_WIDTH; ++i)
            out[i] = static_cast<uint8_t>(t[i]);
        std::memcpy(out + GIANT_WIDTH, out, GIANT_WIDTH);
        std::memcpy(out + 2 * GIANT_WIDTH, out, GIANT_WIDTH);
    }
}

void resize_normal(uint8_t* canvas_pixels, bool narrow, int blur, int first, int end)
{
    uint8_t lines[2][FRAME_WIDTH];
    for (int y = first; y < end; ++y) {
        const uint8_t* row = frame_buffer + y * FRAME_WIDTH;
        uint8_t* s = lines[y & 1];
        if (narrow)
            for (int x = 0; x < FRAME_WIDTH / 2; ++x)
                s[2 * x] = s[2 * x + 1] = row[x];
        else
            std::memcpy(s, row, FRAME_WIDTH);
        hires_lowe_render_x(s, y);  // after the doubling: the board's picture is never stretched

        // A line like the one above (blank lines, block graphics) scales the same: copied. The
        // last canvas pixel is never written.
        if (y > first && std::memcmp(s, lines[(y - 1) & 1], FRAME_WIDTH) == 0) {
            std::memcpy(canvas_pixels + 2 * y * NORMAL_WIDTH,
                        canvas_pixels + 2 * (y - 1) * NORMAL_WIDTH, NORMAL_WIDTH - 1);
            continue;
        }

        // 4 canvas pixels for every 3 buffer pixels, linearly interpolated: canvas pixel i
        // lies at 3i/4 in the buffer, so a group of four takes the weights 0, 3, 2 and 1 (in
        // thirds) of the next pixel. The last canvas pixel would need a buffer pixel beyond the
        // row, so it is left as it is.
        // Where the four pixels a group reads are alike (dark or lit runs) it is that level.
        uint8_t* out = canvas_pixels + 2 * y * NORMAL_WIDTH;
        constexpr int GROUPS = NORMAL_WIDTH / 4;
        for (int m = 0; m < GROUPS; ++m) {
            const uint8_t* p = s + 3 * m;
            uint8_t* o = out + 4 * m;
            if (m < GROUPS - 1) {
                uint32_t four;
                std::memcpy(&four, p, 4);
                if (four == p[0] * 0x01010101u) {
                    std::memcpy(o, &four, 4);
                    continue;
                }
            }
            o[0] = p[0];
            o[1] = p[1];
            o[2] = static_cast<uint8_t>((p[1] + 2 * p[2]) / 3);
            if (m < GROUPS - 1)
                o[3] = static_cast<uint8_t>((2 * p[2] + p[3]) / 3);
        }
        if (blur) {
            uint8_t o[NORMAL_WIDTH];
            std::memcpy(o, out, NORMAL_WIDTH);
            for (int i = 0; i < NORMAL_WIDTH - 1; ++i)
                out[i] = static_cast<uint8_t>((o[i > 0 ? i - 1 : 0] + 2 * o[i] + o[i + 1]) / 4);
        }
    }
}

// Character rows [first, end) of video RAM into the frame buffer.
void render_frame_rows(int cut, int page, int first, int end)
{
    const uint8_t* video = memory_get_video_ram_ptr();
    const int mode32 = trs80_mode32;
    const int cells = (mode32 || cut) ? SCREEN_COLUMNS / 2 : SCREEN_COLUMNS;
    for (int y = first * CELL_LINES; y < end * CELL_LINES; ++y) {
        const int r = y / CELL_LINES;
        const int line = y % CELL_LINES;
        uint8_t* out = frame_buffer + y * FRAME_WIDTH;
        for (int k = 0; k < cells; ++k)
            draw_cell_line(out + k * CELL_WIDTH, cell_code(video, r, k, cut, page, mode32), line);
    }
}

// The frame buffer's character rows [first, end) into the canvas.
void resize_rows(uint8_t* canvas_pixels, int cut, int width, int blur, int first, int end)
{
    const bool narrow = cut || trs80_mode32;
    blur = std::clamp(blur, 0, 100);  // the filters stay within 0-255 only for 0-100 %
    if (width == GIANT_WIDTH)
        resize_giant(canvas_pixels, narrow, blur, first * CELL_LINES, end * CELL_LINES);
    else if (width == NORMAL_WIDTH)
        resize_normal(canvas_pixels, narrow, blur, first * CELL_LINES, end * CELL_LINES);
}

// The odd canvas rows of the row pairs [first, end).
void interlace_pairs(uint8_t* canvas_pixels, int unit, int first, int end)
{
    const int n = unit * 64;
    for (int pair = first; pair < end; ++pair) {
        const uint8_t* even = canvas_pixels + 2 * pair * n;
        uint8_t* odd = canvas_pixels + (2 * pair + 1) * n;
        if (unit == 1)
            std::memcpy(odd, even, n);
        else
            for (int i = 0; i < n; ++i)
                odd[i] = dimmed(even[i]);
    }
}

void render_1bit_32_rows(uint8_t* canvas_pixels, int page, int mode32, int first, int end)
{
    const uint8_t* video = memory_get_video_ram_ptr();
    for (int y = first * CELL_LINES; y < end * CELL_LINES; ++y) {
        const int r = y / CELL_LINES;
        const int line = y % CELL_LINES;
        uint8_t* out = canvas_pixels + 2 * y * ONE_BIT_ROW_BYTES;
        for (int k = 0; k < SCREEN_COLUMNS / 2; ++k) {
            uint8_t pattern = one_bit_pattern(cell_code(video, r, k, !mode32, page, mode32), line);
            out[2 * k] = doubled_nibbles[pattern >> 4];
            out[2 * k + 1] = doubled_nibbles[pattern & 15];
        }
    }
}

void render_1bit_rows(uint8_t* canvas_pixels, int cut, int page, int first, int end)
{
    if (trs80_mode32 || cut) {
        render_1bit_32_rows(canvas_pixels, trs80_mode32 ? 0 : page, trs80_mode32, first, end);
        return;
    }
    const uint8_t* video = memory_get_video_ram_ptr();
    for (int y = first * CELL_LINES; y < end * CELL_LINES; ++y) {
        const int r = y / CELL_LINES;
        const int line = y % CELL_LINES;
        uint8_t* out = canvas_pixels + 2 * y * ONE_BIT_ROW_BYTES;
        for (int c = 0; c < SCREEN_COLUMNS; ++c)
            out[c] = one_bit_pattern(video[r * SCREEN_COLUMNS + c], line);
    }
}

// The plain normal canvas (64 columns, no blur, no hi-res picture) drawn straight from the
// cells: a cell's 6 pixels and the first pixel of the cell to its right give its 8 canvas
// pixels by the scaling of resize_normal, worked out here once for each of the 128
// combinations, with their dimmed copies for the row below.
struct CellPixels {
    std::array<std::array<uint8_t, 8>, 128> lit, dimmed;
};
constexpr auto cell_pixels = [] {
    CellPixels table{};
    for (int index = 0; index < 128; ++index) {  // the cell's pattern << 1 | the next pixel
        int p[7];
        for (int i = 0; i < 7; ++i)
            p[i] = (index >> (6 - i)) & 1 ? 255 : 0;
        const int o[8] = {p[0], p[1], (p[1] + 2 * p[2]) / 3, (2 * p[2] + p[3]) / 3,
                          p[3], p[4], (p[4] + 2 * p[5]) / 3, (2 * p[5] + p[6]) / 3};
        for (int i = 0; i < 8; ++i) {
            table.lit[index][i] = static_cast<uint8_t>(o[i]);
            table.dimmed[index][i] = dim_levels[o[i]];
        }
    }
    return table;
}();

// Where the line patterns of each cell of character row r are: the glyph's or the block's.
void cells_of_row(int r, const uint8_t* (&lines)[SCREEN_COLUMNS])
{
    const uint8_t* codes = memory_get_video_ram_ptr() + r * SCREEN_COLUMNS;
    for (int k = 0; k < SCREEN_COLUMNS; ++k)
        lines[k] = cell_lines(codes[k]);
}

void draw_rows_direct(uint8_t* canvas_pixels, bool dbl_scan, int first, int end)
{
    for (int r = first; r < end; ++r) {
        const uint8_t* cells[SCREEN_COLUMNS];
        cells_of_row(r, cells);
        for (int line = 0; line < CELL_LINES; ++line) {
            unsigned patterns[SCREEN_COLUMNS];
            for (int k = 0; k < SCREEN_COLUMNS; ++k)
                patterns[k] = cells[k][line] & 63u;
            const int y = r * CELL_LINES + line;
            uint8_t* even = canvas_pixels + 2 * y * NORMAL_WIDTH;
            uint8_t* odd = even + NORMAL_WIDTH;
            constexpr int LAST = SCREEN_COLUMNS - 1;
            for (int k = 0; k < LAST; ++k) {
                const unsigned index = patterns[k] << 1 | patterns[k + 1] >> 5;
                std::memcpy(even + 8 * k, cell_pixels.lit[index].data(), 8);
                if (dbl_scan)
                    std::memcpy(odd + 8 * k, cell_pixels.dimmed[index].data(), 8);
            }
            // The last canvas pixel is never written.
            const unsigned index = patterns[LAST] << 1;
            std::memcpy(even + 8 * LAST, cell_pixels.lit[index].data(), 7);
            if (dbl_scan) {
                std::memcpy(odd + 8 * LAST, cell_pixels.dimmed[index].data(), 7);
                odd[NORMAL_WIDTH - 1] = dimmed(even[NORMAL_WIDTH - 1]);
            }
        }
    }
}

// What a canvas shows, so that the next rendering into it redraws only the character rows
// whose cells changed.
struct Layout {
    const Canvas* canvas;
    const uint8_t* pixels;
    int32_t width, height, bits, cut, page, mode32, dbl_scan, blur;
    bool operator==(const Layout&) const = default;
};
struct Shown {
    bool valid = false;
    Layout layout;
    uint8_t video[VIDEO_RAM_SIZE];
    uint8_t charset[sizeof current_charset];
} shown;

bool hires_shown() { return lowe.enabled && lowe.display; }

// The canvas rows drawn since video_take_drawn_rows last asked, in any canvas (a superset of
// those drawn in the one it asks about).
struct DrawnRows {
    const Canvas* asked_about = nullptr;
    bool all = true;
    int first = 0, end = 0;
} drawn;

void note_drawn(int first, int end)
{
    drawn.first = drawn.first == drawn.end ? first : std::min(drawn.first, first);
    drawn.end = std::max(drawn.end, end);
}

// Marks the character rows to draw: all of them, or those whose cells differ from what the
// canvas shows. Returns how many.
int rows_to_draw(const Layout& layout, bool (&rows)[SCREEN_ROWS])
{
    const uint8_t* video = memory_get_video_ram_ptr();
    const bool all = !video_skip_unchanged_rows || !shown.valid || hires_shown() ||
                     !(shown.layout == layout) ||
                     std::memcmp(shown.charset, current_charset, sizeof current_charset) != 0;
    int count = 0;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        rows[r] = all || std::memcmp(shown.video + r * SCREEN_COLUMNS, video + r * SCREEN_COLUMNS,
                                     SCREEN_COLUMNS) != 0;
        count += rows[r];
    }
    return count;
}

void remember_shown(const Layout& layout)
{
    shown.valid = !hires_shown();  // the board's picture changes without video RAM
    shown.layout = layout;
    std::memcpy(shown.video, memory_get_video_ram_ptr(), VIDEO_RAM_SIZE);
    std::memcpy(shown.charset, current_charset, sizeof current_charset);
}

}  // namespace

void video_init() {}

void video_set_charset(int index)
{
    std::memset(current_charset, 0, sizeof current_charset);
    switch (index) {
    case 0:
        std::copy(charset_trs.begin() + 1, charset_trs.end(), current_charset);
        break;
    case 1:
        load_video_genie_set();
        break;
    case 2:
        load_rom_form(charset2.data());
        break;
    case 3:
        load_rom_form(charset3.data());
        break;
    case 4:
        load_custom_set();
        break;
    default:
        return;  // a blank table: only block graphics show
    }
    model3charset = index == 3 ? 1 : 0;
}

void calculate_palette(int) {}

int video_get_palette_value(int i) { return i; }

void video_render_frame(int cut, int page) { render_frame_rows(cut, page, 0, SCREEN_ROWS); }

void video_resize_frame(uint8_t* canvas_pixels, int cut, int width, int blur)
{
    resize_rows(canvas_pixels, cut, width, blur, 0, SCREEN_ROWS);
}

void video_draw_interlaced(uint8_t* canvas_pixels, int unit)
{
    interlace_pairs(canvas_pixels, unit, 0, FRAME_HEIGHT);
}

void video_render_1bit(uint8_t* canvas_pixels, int cut, int page)
{
    render_1bit_rows(canvas_pixels, cut, page, 0, SCREEN_ROWS);
}

void video_render_1bit_32(uint8_t* canvas_pixels, int page, int mode32)
{
    render_1bit_32_rows(canvas_pixels, page, mode32, 0, SCREEN_ROWS);
}

bool video_skip_unchanged_rows = true;
bool video_draw_cells_directly = true;

void video_redraw_all()
{
    shown.valid = false;
    drawn.all = true;
}

CanvasRows video_take_drawn_rows(const Canvas* c)
{
    CanvasRows rows{drawn.first, drawn.end};
    if (drawn.all || drawn.asked_about != c)
        rows = {0, c ? c->height : 0};
    drawn = {c, false, 0, 0};
    return rows;
}

int video_render_canvas(Canvas* c)
{
    if (!c || !c->pixels)
        return 0;
    const int bits = c->header.bit_count;
    const bool normal = c->width == NORMAL_WIDTH && c->height == 2 * FRAME_HEIGHT;
    const bool giant = c->width == GIANT_WIDTH && c->height == 3 * FRAME_HEIGHT;
    if (!(bits == 1 && normal) && !(bits == 8 && (normal || giant)))
        return 0;
    const Layout layout{c,         c->pixels,    c->width,  c->height,   bits,
                        video_cut, video_page,   trs80_mode32, g_bDblScan, g_CompositeBlur};
    bool rows[SCREEN_ROWS];
    if (rows_to_draw(layout, rows) == 0)
        return 1;
    const bool direct = video_draw_cells_directly && bits == 8 && normal && !video_cut &&
                        !trs80_mode32 && g_CompositeBlur <= 0 && !hires_shown();
    for (int first = 0; first < SCREEN_ROWS;) {
        if (!rows[first]) {
            ++first;
            continue;
        }
        int end = first + 1;
        while (end < SCREEN_ROWS && rows[end])
            ++end;
        const int first_pair = first * CELL_LINES, end_pair = end * CELL_LINES;
        const int rows_per_cell = c->height / SCREEN_ROWS;
        note_drawn(first * rows_per_cell, end * rows_per_cell);
        if (bits == 1) {
            render_1bit_rows(c->pixels, video_cut, video_page, first, end);
            if (g_bDblScan)
                interlace_pairs(c->pixels, 1, first_pair, end_pair);
        } else if (direct) {
            draw_rows_direct(c->pixels, g_bDblScan != 0, first, end);
        } else {
            render_frame_rows(video_cut, video_page, first, end);
            resize_rows(c->pixels, video_cut, c->width, g_CompositeBlur, first, end);
            // The giant canvas repeats each buffer row three times at full brightness instead.
            // The canvas itself says which layout it has, so a giant-screen flag that is ahead
            // of the canvas cannot make the wrong rows dim.
            if (g_bDblScan && normal)
                interlace_pairs(c->pixels, 8, first_pair, end_pair);
        }
        first = end;
    }
    remember_shown(layout);
    return 1;
}

void crtc_vblank() {}

int video_get_windowx(int giant) { return giant ? GIANT_WIDTH : NORMAL_WIDTH; }
int video_get_windowy(int giant) { return giant ? 3 * FRAME_HEIGHT : 2 * FRAME_HEIGHT; }
int video_screenx() { return NORMAL_WIDTH; }
int video_screeny() { return 2 * FRAME_HEIGHT; }
int video_get_rows() { return SCREEN_ROWS; }
int video_get_columns() { return SCREEN_COLUMNS; }
uint8_t* video_get_screen_ram() { return memory_get_video_ram_ptr(); }
