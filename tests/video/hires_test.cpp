// The Lowe LE18 board: its registers and pixel memory, through the ports as the processor
// reaches them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bus/memory.h"
#include "bus/ports.h"
#include "video/hires.h"
#include "video/video.h"

namespace {

class LoweBoardTest : public ::testing::Test {
protected:
    void SetUp() override { hires_lowe_init(); }
    void TearDown() override
    {
        hires_lowe_init();
        hires_lowe_destroy();
    }
    static int lit_pixels()
    {
        int n = 0;
        for (uint8_t p : lowe.pixels)
            n += p == 255;
        return n;
    }
};

TEST_F(LoweBoardTest, PixelDataGoesToTheCellAtTheRegisters)
{
    z80_out(0xEC, 0x01);
    EXPECT_EQ(lowe.pixels[0], 255);
    EXPECT_EQ(lit_pixels(), 1) << "0x01 lights the top-left pixel only";

    z80_out(0xEC, 0xE0);  // bit 5, and bits 6-7 that the board ignores
    EXPECT_EQ(lowe.pixels[0], 0);
    EXPECT_EQ(lowe.pixels[5], 255);
    EXPECT_EQ(lit_pixels(), 1);

    z80_out(0xED, 0xFF);  // x keeps 6 bits
    z80_out(0xEE, 191);
    z80_out(0xEC, 0x3F);
    EXPECT_EQ(z80_in(0xED), 0x3F);
    EXPECT_EQ(z80_in(0xEE), 191);
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(lowe.pixels[191 * 384 + 63 * 6 + b], 255);
    EXPECT_EQ(lowe.x, 0x3F) << "writing data does not move the registers";
}

TEST_F(LoweBoardTest, ReadsGiveThePixelsAndTheDisplaySwitch)
{
    z80_out(0xEC, 0x3F);
    EXPECT_EQ(z80_in(0xEC), 0x3F) << "display off";
    z80_out(0xEF, 0x03);  // only bit 0 counts
    EXPECT_EQ(lowe.display, 1);
    EXPECT_EQ(z80_in(0xEC), 0x7F);
    EXPECT_EQ(z80_in(0xEF), 1) << "register 3 answers with the display switch";
    z80_out(0xEF, 0x02);
    EXPECT_EQ(z80_in(0xEF), 0);
}

TEST_F(LoweBoardTest, RowsBeyondTheScreenAreKeptButNeverShown)
{
    std::memset(memory_get_video_ram_ptr(), 0x80, 1024);
    z80_out(0xEF, 1);
    z80_out(0xEE, 200);
    z80_out(0xEC, 0x2A);
    EXPECT_EQ(z80_in(0xEC), 0x6A);

    std::vector<uint8_t> canvas(768 * 576, 0);
    video_render_frame(0, 0);
    video_resize_frame(canvas.data(), 0, 768, 0);
    for (uint8_t p : canvas)
        ASSERT_EQ(p, 0);
}

TEST_F(LoweBoardTest, RemovingKeepsTheMemoryFittingClearsIt)
{
    z80_out(0xED, 3);
    z80_out(0xEF, 1);
    z80_out(0xEC, 0x01);
    hires_lowe_destroy();
    EXPECT_EQ(lowe.enabled, 0);
    screen_dirty = 0;
    z80_out(0xEC, 0x03);  // the ports still reach the board
    EXPECT_EQ(screen_dirty, 1);
    EXPECT_EQ(z80_in(0xEC), 0x43);
    EXPECT_EQ(lit_pixels(), 2);

    hires_lowe_init();
    EXPECT_EQ(lowe.enabled, 1);
    EXPECT_EQ(lowe.x, 0);
    EXPECT_EQ(lowe.display, 0);
    EXPECT_EQ(lit_pixels(), 0);
}

}  // namespace
