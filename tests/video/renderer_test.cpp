// The character display renderer: which cells are shown, how a cell is drawn, and the scaling,
// blur and double-scan arithmetic into the canvas, with expectations worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bus/memory.h"
#include "bus/ports.h"
#include "video/dib.h"
#include "video/hires.h"
#include "video/video.h"

namespace {

constexpr uint8_t BLANK = 0x80;  // a block graphic with no block lit
constexpr uint8_t FULL = 0xBF;   // all six blocks lit

class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(memory_get_video_ram_ptr(), BLANK, VIDEO_RAM_SIZE);
        trs80_mode32 = 0;
        video_cut = video_page = 0;
        g_bDblScan = 1;
        g_CompositeBlur = 0;
        g_GiantScreen = g_1bitDisplay = 0;
        hires_lowe_init();
        hires_lowe_destroy();
        video_set_charset(1);
    }
    void TearDown() override { trs80_mode32 = 0; }

    static void put(int row, int column, uint8_t code)
    {
        memory_get_video_ram_ptr()[row * 64 + column] = code;
    }
    static uint8_t fb(int x, int y) { return frame_buffer[y * FRAME_WIDTH + x]; }
    // Frame-buffer pixels 0-191 of row y, each lit pixel as '#'.
    static std::string half_row(int y)
    {
        std::string s;
        for (int x = 0; x < 192; ++x)
            s += fb(x, y) ? '#' : '.';
        return s;
    }
    static void fill_frame_row(int y, std::initializer_list<int> values)
    {
        std::memset(frame_buffer + y * FRAME_WIDTH, 0, FRAME_WIDTH);
        int x = 0;
        for (int v : values)
            frame_buffer[y * FRAME_WIDTH + x++] = static_cast<uint8_t>(v);
    }
};

TEST_F(Renderer, BlockGraphicsLightTheirSixthsOnly)
{
    // Bits 0/1 top third left/right, 2/3 middle, 4/5 bottom; bits 6 and 7 light nothing.
    struct Case {
        uint8_t code;
        const char* thirds;  // left, right of the top, middle and bottom third
    } cases[] = {
        {0x80, "......"}, {0xBF, "######"}, {0xC0, "......"}, {0x81, "#....."},
        {0x82, ".#...."}, {0x84, "..#..."}, {0x88, "...#.."}, {0x90, "....#."},
        {0xA0, ".....#"}, {0xE9, "#..#.#"},
    };
    for (const Case& c : cases) {
        put(0, 0, c.code);
        video_render_frame(0, 0);
        for (int line = 0; line < 12; ++line)
            for (int x = 0; x < 6; ++x) {
                bool lit = c.thirds[line / 4 * 2 + x / 3] == '#';
                EXPECT_EQ(fb(x, line), lit ? 255 : 0)
                    << std::hex << int(c.code) << " line " << line << " x " << x;
            }
    }
}

TEST_F(Renderer, CharactersComeFromTheTableBit5Leftmost)
{
    video_set_charset(2);
    put(1, 2, 0x41);
    video_render_frame(0, 0);
    for (int line = 0; line < 12; ++line) {
        const uint8_t glyph_line = current_charset[0x41 * 16 + line];
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(fb(12 + i, 12 + line), (glyph_line >> (5 - i)) & 1 ? 255 : 0);
        EXPECT_EQ(fb(12, 12 + line), 0) << "the leftmost column of an 8-pixel ROM set is dark";
    }
    int lit = 0;
    for (int line = 0; line < 12; ++line)
        for (int i = 0; i < 6; ++i)
            lit += fb(12 + i, 12 + line) != 0;
    EXPECT_GT(lit, 10) << "the glyph A is drawn";
}

TEST_F(Renderer, LayoutsChooseTheCellsShown)
{
    // Column c of row 0 holds a code that lights only the top-left block when c is even and
    // only the top-right one when c is odd; columns 0 and 32 are fully lit to mark them.
    for (int c = 0; c < 64; ++c)
        put(0, c, c % 2 ? 0x82 : 0x81);
    put(0, 0, FULL);
    put(0, 32, FULL);
    put(0, 33, 0x80);

    video_render_frame(0, 0);  // 64 cells
    EXPECT_EQ(fb(0, 0), 255);
    EXPECT_EQ(fb(6 * 33, 0), 0);
    EXPECT_EQ(fb(6 * 63 + 5, 0), 255);

    video_render_frame(1, 1);  // cut, page 1: column 32 at the left edge
    EXPECT_EQ(half_row(0).substr(0, 18), "######......###...");
    video_render_frame(1, 0);  // cut, page 0: column 0 at the left edge
    EXPECT_EQ(half_row(0).substr(0, 18), "######...######...");

    trs80_mode32 = 1;  // the even codes 0, 2, ..., 62; the page plays no part
    for (int page : {0, 1}) {
        video_render_frame(1, page);
        EXPECT_EQ(half_row(0).substr(0, 18), "#########...###...") << page;
        EXPECT_EQ(half_row(0).substr(96, 6), "######") << "cell 16 shows column 32";
        EXPECT_EQ(half_row(0).substr(186, 6), "###...") << "cell 31 shows column 62";
    }
}

TEST_F(Renderer, NormalCanvasInterpolatesFourPixelsFromThree)
{
    std::vector<uint8_t> c(512 * 384, 77);
    fill_frame_row(0, {30, 60, 90, 120, 150, 180, 210});
    frame_buffer[382] = 0;
    frame_buffer[383] = 255;
    video_resize_frame(c.data(), 0, 512, 0);
    // pixel 2 = (2 x 90 + 60) / 3, pixel 3 = (120 + 2 x 90) / 3, pixel 4 = buffer pixel 3, ...
    const int expected[] = {30, 60, 80, 100, 120, 150, 170, 190};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], expected[i]) << i;
    EXPECT_EQ(c[509], 0);    // buffer pixel 382
    EXPECT_EQ(c[510], 170);  // (2 x 255 + 0) / 3
    EXPECT_EQ(c[511], 77) << "the last pixel of an even row is not written";
    EXPECT_EQ(c[512], 77) << "odd rows are not written";

    fill_frame_row(0, {0, 0, 1});  // integer division truncates: (2 x 1 + 0) / 3 = 0
    video_resize_frame(c.data(), 0, 512, 0);
    EXPECT_EQ(c[2], 0);
    EXPECT_EQ(c[3], 0);
}

TEST_F(Renderer, NormalCanvasBlurIsOneTwoOneOverTheScaledRow)
{
    std::vector<uint8_t> c(512 * 384, 0);
    fill_frame_row(0, {255, 0, 0, 255});  // scaled: 255, 0, 0, 85, 255, 0, 0, ...
    c[511] = 100;                         // the unwritten pixel still feeds pixel 510
    for (int blur : {1, 66}) {            // the amount plays no part here
        video_resize_frame(c.data(), 0, 512, blur);
        const int expected[] = {191, 63, 21, 106, 148, 63, 0};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(c[i], expected[i]) << "blur " << blur << " pixel " << i;
        EXPECT_EQ(c[510], 25);
        EXPECT_EQ(c[511], 100);
    }
    // A lit buffer pixel: scaled 0, 255, 85, 0 around canvas pixel 5.
    fill_frame_row(0, {0, 0, 0, 0, 255, 0, 0});
    std::memset(c.data(), 0, 512);
    video_resize_frame(c.data(), 0, 512, 66);
    EXPECT_EQ(c[4], 255 / 4);
    EXPECT_EQ(c[5], (2 * 255 + 85) / 4) << "pixel 6 is 85 before the blur";
    EXPECT_EQ(c[6], (255 + 2 * 85) / 4);
}

TEST_F(Renderer, GiantCanvasDoublesPixelsTriplesRowsAndSmearsSteps)
{
    std::vector<uint8_t> c(768 * 576, 9);
    for (int y = 0; y < 192; ++y)
        fill_frame_row(y, {});
    for (int x = 10; x < 20; ++x)
        frame_buffer[x] = 255;  // row 0: dark, 10 lit pixels, dark
    frame_buffer[FRAME_WIDTH + 1] = 200;

    video_resize_frame(c.data(), 0, 768, 0);
    for (int i = 0; i < 768; ++i) {
        EXPECT_EQ(c[i], (i >= 20 && i < 40) ? 255 : 0) << i;
        EXPECT_EQ(c[768 + i], c[i]);
        EXPECT_EQ(c[2 * 768 + i], c[i]);
    }
    EXPECT_EQ(c[3 * 768 + 2], 200);
    EXPECT_EQ(c[3 * 768 + 3], 200);

    video_resize_frame(c.data(), 0, 768, 66);
    const int rise[] = {0, 87, 145, 183, 208, 224, 235};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(c[19 + k], rise[k]) << k;
    const int fall[] = {255, 168, 110, 72, 47};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(c[39 + k], fall[k]) << k;
    EXPECT_EQ(c[2 * 768 + 20], 87) << "all three rows carry the blurred line";
}

TEST_F(Renderer, NarrowLayoutsStretchTextButNotTheHiResBoard)
{
    hires_lowe_init();
    hires_lowe_write_reg(0xEF, 1);
    hires_lowe_write_reg(0xEC, 0x01);  // board pixel 0 of row 0
    put(0, 0, 0x81);                   // text: cell 0 top-left block, pixels 0-2

    // Normal canvas, video cut: the text pixels 0-2 become 0-5 of the 384-pixel line, then the
    // board pixel 0 inverts pixel 0 only; the 512-pixel row is interpolated from that.
    std::vector<uint8_t> c(512 * 384, 0);
    video_render_frame(1, 0);
    video_resize_frame(c.data(), 1, 512, 0);
    const int normal[] = {0, 255, 255, 255, 255, 255, 255, 170, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c[i], normal[i]) << i;

    // Giant canvas, TRS-80 32-column mode: the same, stretched in the buffer, then doubled.
    trs80_mode32 = 1;
    std::vector<uint8_t> g(768 * 576, 0);
    video_render_frame(0, 0);
    video_resize_frame(g.data(), 0, 768, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g[i], (i >= 2 && i < 12) ? 255 : 0) << i;
}

TEST_F(Renderer, DoubleScanDimsOddRowsOnlyOnTheNormalCanvas)
{
    put(0, 0, FULL);
    Canvas* c = nullptr;
    ASSERT_EQ(dib_create(&c, 512, 384, 8), 1);
    ASSERT_EQ(video_render_canvas(c), 1);
    EXPECT_EQ(c->pixels[0], 255);
    EXPECT_EQ(c->pixels[512], 204) << "255 x 80 / 100";
    EXPECT_EQ(c->pixels[512 + 8], 0);
    EXPECT_EQ(c->pixels[512 + 7], 255 * 2 / 3 * 80 / 100) << "the dimmed row of pixel 7 (170)";

    g_bDblScan = 0;
    dib_clear_buffer(c);  // as the menu command does when double scan goes off
    video_render_canvas(c);
    EXPECT_EQ(c->pixels[0], 255);
    EXPECT_EQ(c->pixels[512], 0) << "dark scan lines";

    g_bDblScan = 1;
    g_GiantScreen = 1;
    ASSERT_EQ(dib_create(&c, 768, 576, 8), 1);
    video_render_canvas(c);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(c->pixels[row * 768], 255) << "row " << row << " at full brightness";
    dib_destroy(c);
}

TEST_F(Renderer, InterlaceArithmetic)
{
    std::vector<uint8_t> c(512 * 384, 0);
    c[0] = 255;
    c[1] = 100;
    c[2] = 1;
    c[382 * 512 + 511] = 50;
    video_draw_interlaced(c.data(), 8);
    EXPECT_EQ(c[512], 204);
    EXPECT_EQ(c[513], 80);
    EXPECT_EQ(c[514], 0);
    EXPECT_EQ(c[383 * 512 + 511], 40) << "the last pair too";

    std::vector<uint8_t> bits(64 * 384, 0);
    bits[5] = 0xA5;
    bits[382 * 64 + 63] = 0x0F;
    video_draw_interlaced(bits.data(), 1);
    EXPECT_EQ(bits[64 + 5], 0xA5);
    EXPECT_EQ(bits[383 * 64 + 63], 0x0F);
}

TEST_F(Renderer, OneBitCanvasShowsEightPixelCells)
{
    std::vector<uint8_t> c(64 * 384, 0);
    put(0, 0, 'A');
    put(0, 1, 0x81);  // top left block
    put(0, 2, 0x8E);  // top right, middle both
    video_render_1bit(c.data(), 0, 0);
    for (int line = 0; line < 12; ++line) {
        EXPECT_EQ(c[2 * line * 64], current_charset['A' * 16 + line]) << line;
        EXPECT_EQ(c[(2 * line + 1) * 64], 0) << "odd rows are not written";
    }
    EXPECT_EQ(c[1], 0xF0);
    EXPECT_EQ(c[2], 0x0F);
    EXPECT_EQ(c[2 * 4 * 64 + 2], 0xFF);
    EXPECT_EQ(c[2 * 8 * 64 + 2], 0x00);
}

TEST_F(Renderer, OneBitThirtyTwoCellsDoubleEveryPixel)
{
    std::vector<uint8_t> c(64 * 384, 0);
    current_charset[0x50 * 16] = 0x2D;  // 0010 1101
    put(0, 32, 0x50);
    put(0, 33, 0x81);
    put(0, 1, 0x82);
    put(0, 2, 0x81);
    video_render_1bit(c.data(), 1, 1);  // cut, page 1
    EXPECT_EQ(c[0], 0x0C);
    EXPECT_EQ(c[1], 0xF3);
    EXPECT_EQ(c[2], 0xFF);  // 0xF0 doubled
    EXPECT_EQ(c[3], 0x00);

    trs80_mode32 = 1;  // the even codes: cell 0 is column 0, cell 1 column 2
    put(0, 0, 0x82);
    video_render_1bit(c.data(), 1, 1);
    EXPECT_EQ(c[0], 0x00);  // 0x0F doubled
    EXPECT_EQ(c[1], 0xFF);
    EXPECT_EQ(c[2], 0xFF);
    EXPECT_EQ(c[3], 0x00);
}

TEST_F(Renderer, CanvasPathFollowsTheCanvasDepth)
{
    put(0, 0, FULL);
    Canvas* c = nullptr;
    ASSERT_EQ(dib_create(&c, 512, 384, 1), 1);
    ASSERT_EQ(video_render_canvas(c), 1);
    EXPECT_EQ(c->pixels[0], 0xFF);
    EXPECT_EQ(c->pixels[64], 0xFF) << "double scan copies the row";

    // A 1-bit canvas of the giant size is not one the renderer draws: nothing is written.
    ASSERT_EQ(dib_create(&c, 768, 576, 1), 1);
    EXPECT_EQ(video_render_canvas(c), 0);
    EXPECT_EQ(c->pixels[0], 0);
    EXPECT_EQ(video_render_canvas(nullptr), 0);
    dib_destroy(c);
}

TEST_F(Renderer, HiResBoardInvertsTextWhileShown)
{
    put(0, 0, FULL);
    put(1, 0, FULL);
    hires_lowe_init();
    hires_lowe_write_reg(0xEC, 0x3F);  // the first 6 board pixels of row 0
    hires_lowe_write_reg(0xED, 1);
    hires_lowe_write_reg(0xEC, 0x01);  // pixel 6

    auto render = [] {
        std::vector<uint8_t> c(512 * 384, 0);
        video_render_frame(0, 0);
        video_resize_frame(c.data(), 0, 512, 0);
        return c;
    };
    std::vector<uint8_t> c = render();
    EXPECT_EQ(c[0], 255) << "display off: the board is hidden";

    hires_lowe_write_reg(0xEF, 1);
    c = render();
    EXPECT_EQ(c[0], 0) << "a board pixel over a lit text pixel shows dark";
    EXPECT_EQ(c[12 * 1024], 255) << "row 1 of the board is empty";
    EXPECT_EQ(c[8], 255) << "board pixel 6 over dark text (canvas pixel 8 = buffer pixel 6)";

    hires_lowe_destroy();
    c = render();
    EXPECT_EQ(c[0], 255) << "no board fitted";
}

TEST_F(Renderer, RedrawingChangedRowsOnlyMissesNoSingleCell)
{
    // A full screen, then one byte of video RAM changed at a time; after each change the kept
    // canvas must equal a picture drawn whole from video RAM. The canvases take each way of
    // drawing: cells straight from the table, the frame buffer scaled, the 1-bit renderer.
    auto pattern = [](int row, int column) {
        return static_cast<uint8_t>((row * 64 + column) * 7);  // text and block graphics
    };
    struct Change {
        int row, column;
        uint8_t code;
    };
    const Change changes[] = {
        {0, 40, FULL},            // right half of the first row
        {7, 63, FULL},            // last column of a middle row
        {15, 0, FULL},            // the last row
        {15, 63, 0x81},           // the last cell of the screen
        {8, 32, 'Z'},             // first cell of the right half
        {0, 40, pattern(0, 40)},  // back to what the cell showed first
    };
    struct Layout {
        int width, height, bits;
    } const layouts[] = {{512, 384, 8}, {768, 576, 8}, {512, 384, 1}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.width << " x " << layout.bits << " bit");
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 64; ++c)
                put(r, c, pattern(r, c));
        Canvas* kept = nullptr;
        ASSERT_EQ(dib_create(&kept, layout.width, layout.height, layout.bits), 1);
        const size_t size = static_cast<size_t>(kept->row_bytes) * kept->height;
        auto whole = [&] {
            std::vector<uint8_t> picture(size, 0);
            if (layout.bits == 1) {
                video_render_1bit(picture.data(), 0, 0);
                video_draw_interlaced(picture.data(), 1);
            } else {
                video_render_frame(0, 0);
                video_resize_frame(picture.data(), 0, layout.width, 0);
                if (layout.width == 512)
                    video_draw_interlaced(picture.data(), 8);
            }
            return picture;
        };
        std::vector<uint8_t> before = whole();
        ASSERT_EQ(video_render_canvas(kept), 1);
        ASSERT_TRUE(std::equal(before.begin(), before.end(), kept->pixels));
        // The rows drawn, as the window asks for them: all of a new canvas, then the changed
        // character row's.
        auto expect_drawn = [kept](int first, int end) {
            const CanvasRows drawn = video_take_drawn_rows(kept);
            EXPECT_EQ(drawn.first, first);
            EXPECT_EQ(drawn.end, end);
        };
        expect_drawn(0, layout.height);
        const int rows_per_cell = layout.height / 16;
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << "row " << change.row << " column " << change.column);
            put(change.row, change.column, change.code);
            const std::vector<uint8_t> after = whole();
            ASSERT_TRUE(after != before) << "the change shows";
            video_render_canvas(kept);
            EXPECT_TRUE(std::equal(after.begin(), after.end(), kept->pixels));
            expect_drawn(change.row * rows_per_cell, (change.row + 1) * rows_per_cell);
            before = after;
        }
        video_render_canvas(kept);
        expect_drawn(0, 0);  // nothing changed, nothing drawn
        put(2, 0, FULL);
        video_render_canvas(kept);
        put(9, 5, FULL);
        video_render_canvas(kept);
        expect_drawn(2 * rows_per_cell, 10 * rows_per_cell);  // both renderings since
        video_redraw_all();
        expect_drawn(0, layout.height);
        dib_destroy(kept);
    }
}

TEST(RendererGeometry, Queries)
{
    EXPECT_EQ(video_get_windowx(1), 768);
    EXPECT_EQ(video_get_windowy(1), 576);
    EXPECT_EQ(video_get_windowx(0), 512);
    EXPECT_EQ(video_get_windowy(0), 384);
    EXPECT_EQ(video_screenx(), 512);
    EXPECT_EQ(video_screeny(), 384);
    EXPECT_EQ(video_get_rows(), 16);
    EXPECT_EQ(video_get_columns(), 64);
    EXPECT_EQ(video_get_screen_ram(), memory + 0x3C00);
    EXPECT_EQ(video_get_palette_value(0), 0);
    EXPECT_EQ(video_get_palette_value(200), 200);
}

}  // namespace
