// zelkor-headless: the display — character set, display options, the hi-res board, and a
// screenshot of the last frame, rendered as the desktop would show it.

#include <strings.h>

#include <cstdio>
#include <string>

#include "app/headless.h"
#include "bus/memory.h"
#include "video/dib.h"
#include "video/gif.h"
#include "video/hires.h"
#include "video/video.h"

namespace {

std::string screenshot_path;
long charset = -1;  // -1: the configuration's own
bool giant = false;
bool one_bit = false;
bool no_double_scan = false;
bool blur = false;
bool hires = false;

std::string take_screenshot(const char* value)
{
    if (!*value)
        return headless_bad_value("--screenshot", value, "a file name");
    screenshot_path = value;
    return "";
}

std::string take_charset(const char* value)
{
    if (!headless_parse_number(value, 0, 3, &charset))
        return headless_bad_value("--charset", value, "a character set, 0 to 3");
    return "";
}

std::string take_giant(const char*)
{
    giant = true;
    return "";
}

std::string take_one_bit(const char*)
{
    one_bit = true;
    return "";
}

std::string take_no_double_scan(const char*)
{
    no_double_scan = true;
    return "";
}

std::string take_blur(const char*)
{
    blur = true;
    return "";
}

std::string take_hires(const char*)
{
    hires = true;
    return "";
}

// As the desktop: the text after the last '.' chooses GIF, anything else is BMP.
bool names_gif(const std::string& path)
{
    size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot + 1, "gif") == 0;
}

std::string start()
{
    if (charset >= 0)
        video_set_charset(static_cast<int>(charset));
    if (hires)
        hires_lowe_init();
    g_GiantScreen = giant ? 1 : 0;
    g_1bitDisplay = one_bit ? 1 : 0;
    g_bDblScan = no_double_scan ? 0 : 1;
    g_CompositeBlur = blur ? 66 : 0;
    // The canvas lives for the run, as the desktop's does.
    if (!recreate_bitmap(g_GiantScreen, g_1bitDisplay && !g_GiantScreen ? 1 : 8))
        return "no memory for the canvas";
    return "";
}

int finish()
{
    if (screenshot_path.empty())
        return 0;
    video_render_canvas(canvas);
    screen_dirty = 0;
    const char* path = screenshot_path.c_str();
    if (names_gif(screenshot_path)) {
        if (gif_write_as(path, canvas))
            return 0;
        fprintf(stderr, "zelkor-headless: Error saving in GIF format.%s\n",
                canvas->header.bit_count != 8 ? " Non 8-bit display can not be saved as GIF." : "");
        return 1;
    }
    if (dib_save_to_file(canvas, path))
        return 0;
    fprintf(stderr, "zelkor-headless: could not write the screenshot %s\n", path);
    return 1;
}

}  // namespace

extern const HeadlessModule headless_video = {
    .options =
        {
            {"screenshot", 0, "PATH",
             "after the last frame, save the screen as the window shows it:\n"
             "a GIF when PATH ends in .gif, else a BMP",
             take_screenshot},
            {"charset", 0, "N",
             "character set N instead of the configuration's: 0 TRS-80,\n"
             "1 Video Genie, 2 Hungarian v1, 3 Hungarian v2 (lower case)",
             take_charset},
            {"giant", 0, nullptr, "giant screen: a 768 x 576 picture instead of 512 x 384", take_giant},
            {"1bit", 0, nullptr, "1-bit display (black and white; saved as BMP only)", take_one_bit},
            {"no-double-scan", 0, nullptr, "dark lines between the scan lines", take_no_double_scan},
            {"blur", 0, nullptr, "composite blur", take_blur},
            {"hires", 0, nullptr, "fit the Lowe LE18 high-resolution board", take_hires},
        },
    .start = start,
    .finish = finish,
};
