// What the window shows: the status bar with its parts and drive LEDs, the screen, and the
// monitor's pages, scrolling and keys.

#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QStatusBar>
#include <QWheelEvent>
#include <cstring>
#include <vector>

#include "bus/memory.h"
#include "core/scheduler.h"
#include "desktop_fixture.h"
#include "ui/commands.h"
#include "ui/monitor.h"
#include "ui/preferences.h"
#include "ui/presentation.h"
#include "ui/screen_view.h"
#include "ui/statusbar.h"
#include "ui/z80dis.h"
#include "video/dib.h"
#include "video/video.h"
#include "z80/z80.h"

namespace {

QImage grab(QWidget* widget) { return widget->grab().toImage(); }

QColor led_colour(const QImage& bar, int k) { return bar.pixelColor(led_rect(k).center()); }

// Code at 4000h for the monitor: nop; ld hl,1234h (3 bytes); jr 4000h (2 bytes).
void place_loop()
{
    const uint8_t code[] = {0x00, 0x21, 0x34, 0x12, 0x18, 0xFA};
    for (size_t k = 0; k < sizeof code; ++k)
        mem_write(static_cast<uint16_t>(0x4000 + k), code[k]);
    z80_state.pc = 0x4000;
}

void wheel(QWidget* widget, int angle)
{
    QWheelEvent event(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

TEST_F(Desktop, StatusBarHasThreePartsWithTooltipsAndFourLeds)
{
    EXPECT_EQ(status_bar_text(0), "VG-I/ZK1");
    StatusBarText("A message far too long to fit into the part of the status bar that shows it, "
                  "so that it is cut at the edge of the window");
    EXPECT_EQ(window->statusBar()->toolTip(), "");  // tooltips come per part, on demand
    EXPECT_EQ(status_bar_text(2).substr(0, 9), "A message");
    StatusBarPartText(1, "the LEDs take no text");
    EXPECT_EQ(status_bar_text(1), "");

    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(led_rect(k), QRect(74 + 20 * k, 10, 13, 8)) << k;
    led_update(-1);
    QImage bar = grab(window->statusBar());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(led_colour(bar, k), QColor(0, 0, 0)) << k;
    led_update(2);
    bar = grab(window->statusBar());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(led_colour(bar, k), k == 2 ? QColor(255, 0, 0) : QColor(0, 0, 0)) << k;
    EXPECT_EQ(led_state, 2);
}

TEST_F(Desktop, ScreenIsDrawnOneToOneInsideABlackBorder)
{
    uint8_t* video = memory_get_video_ram_ptr();
    std::memset(video, 0xBF, 1024);  // every cell a lit block
    desktop.present_frame();
    EXPECT_EQ(screen_dirty, 0);
    const QImage picture = grab(window->screen());
    EXPECT_EQ(picture.size(), QSize(520, 392));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 0));      // border
    EXPECT_EQ(picture.pixelColor(517, 389), QColor(0, 0, 0));  // border
    EXPECT_EQ(picture.pixelColor(4, 4), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(4, 5), QColor(204, 204, 204));  // double scan: dimmed row
}

TEST_F(Desktop, FramesThatRepaintOnlyWhatChangedLeaveTheWholePictureInTheWindow)
{
    // What the window system holds after each frame (the window's buffer) against a whole new
    // painting of the view, with a cell changed at the top, the bottom, the middle, at 1:1 and
    // scaled, sharp and filtered.
    QScreen* display = window->screen()->screen();
    ScreenView* view = window->screen();
    uint8_t* video = memory_get_video_ram_ptr();
    struct Case {
        QSize view;
        bool sharp;
    };
    const Case cases[] = {{{520, 392}, false}, {{900, 700}, false}, {{1100, 800}, true}};
    int frame = 0;
    for (const Case& c : cases) {
        if ((g_SharpScaling != 0) != c.sharp)
            ui_command(CMD_SHARP_SCALING);
        window->resize(window->size() - view->size() + c.view);
        QApplication::processEvents();
        for (int cell : {0, 1023, 517, 64, 959}) {
            video[cell] = static_cast<uint8_t>(0x80 + 7 * ++frame);  // a block pattern
            screen_dirty = 1;
            desktop.present_frame();
            const QPoint at = view->mapTo(window.get(), QPoint(0, 0));
            const QImage held = display->grabWindow(window->winId(), at.x(), at.y(), view->width(),
                                                    view->height()).toImage();
            const QImage whole = grab(view);
            ASSERT_EQ(held.size(), whole.size());
            EXPECT_TRUE(held.convertToFormat(whole.format()) == whole)
                << c.view.width() << "x" << c.view.height() << ", cell " << cell;
        }
    }
}

TEST(CanvasCopy, EveryPixelTakesItsPaletteColourAndOnlyChangedRowsAreRedone)
{
    Canvas* c = nullptr;
    ASSERT_EQ(dib_create(&c, 512, 384, 8), 1);
    dib_create_rgb_palette(c);
    for (int i = 0; i < 512 * 384; ++i)
        c->pixels[i] = static_cast<uint8_t>(i * 7 + i / 512);  // every level, at every offset
    auto expect_copy = [&c](const QImage& image, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(image.size(), QSize(c->width, c->height));
        int wrong = 0;
        for (int y = 0; y < c->height; ++y)
            for (int x = 0; x < c->width; ++x) {
                const int bit = c->header.bit_count == 1;
                const uint8_t* row = c->pixels + y * c->row_bytes;
                const PaletteEntry& p = c->palette[bit ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x]];
                wrong += image.pixel(x, y) != qRgb(p.red, p.green, p.blue);
            }
        EXPECT_EQ(wrong, 0);
    };
    QImage image;
    std::vector<uint8_t> made_from;
    copy_canvas_into(*c, image, &made_from);
    expect_copy(image, "grey ramp");

    c->pixels[100 * 512 + 3] ^= 0x55;  // one row changed
    c->palette[200] = {1, 2, 3, 0};    // not a grey ramp any more: every row again
    copy_canvas_into(*c, image, &made_from);
    expect_copy(image, "another palette");
    c->pixels[383 * 512 + 511] = 200;
    copy_canvas_into(*c, image, &made_from);
    expect_copy(image, "the last pixel changed");

    ASSERT_EQ(dib_create(&c, 512, 384, 1), 1);
    dib_create_monopalette(c);
    for (int i = 0; i < 64 * 384; ++i)
        c->pixels[i] = static_cast<uint8_t>(i * 13);
    copy_canvas_into(*c, image, &made_from);
    expect_copy(image, "1 bit");
    dib_destroy(c);
}

TEST_F(Desktop, MemoryPageShowsTwelveBytesARowInTheNormalWindow)
{
    for (int k = 0; k < 12; ++k)
        mem_write(static_cast<uint16_t>(0x4000 + k), static_cast<uint8_t>(0x7B + k));
    memdump_pc = 0x4000;
    monitor_page = 1;
    monitor_measure(520, 392, 8, 16);
    EXPECT_EQ(monitor_get_cols(), 65);
    EXPECT_EQ(monitor_bytes_per_row(65), 12);
    const std::vector<std::string> lines = monitor_page_lines();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], " 4000: 7B 7C 7D 7E 7F 80 81 82  83 84 85 86 :{|}.........");
    monitor_scroll(1, 1);
    EXPECT_EQ(memdump_pc, 0x400C);
    monitor_scroll(-1, 2);
    EXPECT_EQ(memdump_pc, 0x3FF4);

    // Wrapping from FFFFh to 0000h inside a row; cols 70 shows 12 bytes and steps 13.
    memdump_pc = 0xFFFA;
    EXPECT_EQ(monitor_page_lines()[0].substr(0, 7), " FFFA: ");
    EXPECT_EQ(monitor_page_lines()[1].substr(0, 7), " 0006: ");
    monitor_measure(560, 392, 8, 16);
    EXPECT_EQ(monitor_bytes_per_row(70), 12);
    monitor_scroll(1, 1);
    EXPECT_EQ(memdump_pc, 0x0007);
    monitor_measure(160, 392, 8, 16);  // 20 columns: no room for a byte
    EXPECT_EQ(monitor_page_lines()[0], " 0007: :");
}

TEST_F(Desktop, DisassemblyPageScrollsByInstructions)
{
    place_loop();
    // The screen's last bytes lie before the loop: one-byte instructions there, whatever the tests
    // before left on the screen, so that none of 2 to 5 bytes ends inside the loop.
    std::memset(memory_get_video_ram_ptr() + VIDEO_RAM_SIZE - 5, 0x00, 5);
    monitor_page = 0;
    local_pc = 0x4001;
    monitor_measure(520, 392, 8, 16);
    std::vector<std::string> lines = monitor_page_lines();
    char reg[DISASM_LINE_SIZE];
    regdump(reg, 0);
    EXPECT_EQ(lines[0], reg);
    EXPECT_EQ(lines[2], " 4001 21 34 12    ld hl,1234h");
    EXPECT_EQ(lines[3], " 4004 18 FA       jr 4000h");

    monitor_scroll(1, 1);
    EXPECT_EQ(local_pc, 0x4004);
    monitor_scroll(-1, 1);  // back over the 3-byte instruction
    EXPECT_EQ(local_pc, 0x4001);
    monitor_scroll(-1, 1);  // nothing of 2 to 5 bytes ends here: one byte back
    EXPECT_EQ(local_pc, 0x4000);
}

TEST_F(Desktop, MonitorKeysStepTheProcessorAndSetTheBreakpointWhereTheViewStands)
{
    place_loop();
    ui_command(CMD_MONITOR);
    local_pc = 0x4001;
    QTest::keyClick(window.get(), Qt::Key_F4);
    EXPECT_EQ(z80_state.breakpoint_address, 0x4001);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);
    char line[DISASM_LINE_SIZE];
    regdump(line, 1);
    EXPECT_NE(std::string(line).find("BP:4001(ON )"), std::string::npos);
    QTest::keyClick(window.get(), Qt::Key_F4);
    EXPECT_EQ(z80_state.breakpoint_enabled, 0);
    QTest::keyClick(window.get(), Qt::Key_F4);

    // Enter steps one instruction, also from the breakpoint's address, and follows the PC.
    z80_state.pc = 0x4001;
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(z80_state.pc, 0x4004);
    EXPECT_EQ(local_pc, 0x4004);
    EXPECT_EQ(z80_state.breakpoint_enabled, 1);

    // F7 runs the loop round to the same PC, 4004h, 4000h, 4001h, 4004h, but the breakpoint
    // on the way stops it; from the breakpoint it goes round: 4001h, 4004h, 4000h, 4001h.
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(z80_state.pc, 0x4001);
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(z80_state.pc, 0x4001);
    EXPECT_EQ(z80_state.breakpoint_reached, 0);
    QTest::keyClick(window.get(), Qt::Key_F4);  // off: round to the same PC
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(z80_state.pc, 0x4001);
    EXPECT_EQ(z80_state.hl.w, 0x1234);

    // Alt+Enter is full screen, never a step.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(z80_state.pc, 0x4001);
    EXPECT_EQ(g_bFullScreen, 1);
    ui_command(CMD_FULL_SCREEN);
}

TEST_F(Desktop, F7StopsAfter10001InstructionsWhenThePcNeverReturns)
{
    for (uint16_t a = 0x4000; a < 0xC000; ++a)
        mem_write(a, 0x00);  // nops: the PC runs on
    z80_state.pc = 0x4000;
    ui_command(CMD_MONITOR);
    local_pc = 0x4000;
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(z80_state.pc, 0x4000 + 10001);
    EXPECT_EQ(local_pc, 0x4000 + 10001);  // the view went along
}

TEST_F(Desktop, PagesKeysAndWheelDriveTheMonitorView)
{
    ui_command(CMD_MONITOR);
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(monitor_page, 1);
    memdump_pc = 0x4000;
    QTest::keyClick(window.get(), Qt::Key_Down);
    const int step = (monitor_get_cols() - 16) / 4;
    EXPECT_EQ(memdump_pc, 0x4000 + step);
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    EXPECT_EQ(memdump_pc, 0x4000 + step * (1 + monitor_get_rows()));
    memdump_pc = 0x4000;
    wheel(window->screen(), -120);  // one notch towards the user: two rows on
    EXPECT_EQ(memdump_pc, 0x4000 + 2 * step);
    wheel(window->screen(), 360);  // three notches away: six rows back
    EXPECT_EQ(memdump_pc, 0x4000 - 4 * step);
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(monitor_page, 0);

    // The view itself: the register lines on top, the line under them.
    const QImage view = grab(window->screen());
    const int line_y = 2 * window->screen()->cell_size().height() - 1;
    EXPECT_EQ(view.pixelColor(300, line_y), QColor(255, 255, 255));
    QTest::mouseDClick(window->screen(), Qt::LeftButton);  // giant screen in the monitor too
    EXPECT_EQ(g_GiantScreen, 1);
}

TEST_F(Desktop, F9WritesTheDisassemblyInEveryStateAndF8TheMemoryToTheDataFolder)
{
    // No folder chosen: the per-user data folder, which the tests keep in their own folder.
    const std::filesystem::path data = ui_output_folder(false);
    ASSERT_EQ(data.string().rfind(std::filesystem::current_path().string(), 0), 0u);
    const auto disassembly = data / "eaca_disass.txt";
    std::filesystem::remove(disassembly);
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_TRUE(std::filesystem::exists(disassembly));
    EXPECT_EQ(status_bar_text(2), "Disassembly dump to: " + disassembly.string());
    std::filesystem::remove(disassembly);
    ui_command(CMD_MONITOR);
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_TRUE(std::filesystem::exists(disassembly));
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_EQ(std::filesystem::file_size(data / "memdump.bin"), 65535u);
    EXPECT_EQ(status_bar_text(2), "Memory dump to: " + (data / "memdump.bin").string());
}

TEST_F(Desktop, OutputFilesGoToTheChosenFolderAndScreenshotsMayBePng)
{
    const auto folder = temp_path("shots");
    std::filesystem::create_directory(folder);
    expect([&folder](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.fileMode(), QFileDialog::Directory);
        files.setDirectory(QString::fromStdString(folder.string()));
        files.selectFile(QString::fromStdString(folder.string()));
        return int(QDialog::Accepted);
    });
    ui_command(CMD_OUTPUT_FOLDER);
    EXPECT_EQ(store.strings.at("OutputFolder"), folder.string());

    desktop.present_frame();
    ui_command(CMD_SCREENSHOT);
    ui_command(CMD_SCREENSHOT);
    EXPECT_TRUE(std::filesystem::exists(folder / "zelkor0000.gif"));
    EXPECT_TRUE(std::filesystem::exists(folder / "zelkor0001.gif"));
    EXPECT_EQ(status_bar_text(2), "Screenshot saved: " + (folder / "zelkor0001.gif").string());
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_TRUE(std::filesystem::exists(folder / "eaca_disass.txt"));

    const auto png = folder / "picture.png";
    expect_file((folder / "picture").string(), 2);
    ui_command(CMD_SCREENSHOT_AS);
    EXPECT_EQ(status_bar_text(2), "Screenshot saved: " + png.string());
    QImage written(QString::fromStdString(png.string()));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(512, 384));
    QImage shown;
    copy_canvas_into(*canvas, shown);
    EXPECT_EQ(written.convertToFormat(shown.format()), shown);
}
