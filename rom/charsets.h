// The built-in character images, made by the compiler from the glyph pictures of
// charset_glyphs.h. Each holds 128 glyphs of 16 scan lines (glyph g, line l at g x 16 + l).
//
//   charset_trs       TRS-80 set in the renderer's table form (5 pixels in bits 4-0), every
//                     glyph stored one line lower than it is shown (lines 1-9)
//   charset2          first Hungarian set, character generator ROM form (bits 7-3), lines 0-8
//   charset3          second Hungarian set, ROM form, lines 0-11: glyphs of codes 20h-7Fh in
//                     lines 3-11 with true descenders, accented letters and symbols on 00h-1Fh
//   charset_brackets  [ \ ] ^ in table form, stored one line lower than shown, for the set that
//                     mends the first Hungarian set into plain ASCII
#pragma once

#include <array>
#include <cstdint>

#include "charset_glyphs.h"
#include "charset_picture.h"

using CharsetImage = std::array<uint8_t, 2048>;

namespace charset_build {

// Stops the build when a picture lost or gained glyphs.
inline void wrong_glyph_count() {}

constexpr void expect_glyphs(int drawn, int expected)
{
    if (drawn != expected)
        wrong_glyph_count();
}

constexpr CharsetImage make_trs()
{
    CharsetImage image{};
    expect_glyphs(draw_glyphs(image, glyphs_ascii, {TABLE_FORM_BIT, 1, 9}), 96);
    expect_glyphs(draw_glyphs(image, glyphs_trs80, {TABLE_FORM_BIT, 1, 9}), 9);
    return image;
}

constexpr CharsetImage make_hungarian_v1()
{
    CharsetImage image{};
    expect_glyphs(draw_glyphs(image, glyphs_ascii, {ROM_FORM_BIT, 0, 9}), 96);
    expect_glyphs(draw_glyphs(image, glyphs_hungarian_v1, {ROM_FORM_BIT, 0, 9}), 9);
    return image;
}

constexpr CharsetImage make_hungarian_v2()
{
    CharsetImage image{};
    expect_glyphs(draw_glyphs(image, glyphs_ascii, {ROM_FORM_BIT, 3, 9}), 96);
    expect_glyphs(draw_glyphs(image, glyphs_hungarian_v2, {ROM_FORM_BIT, 0, 12}), 32);
    return image;
}

constexpr std::array<uint8_t, 64> make_brackets()
{
    std::array<uint8_t, 64> image{};
    expect_glyphs(draw_glyphs(image, glyphs_ascii, {TABLE_FORM_BIT, 1, 9}, '['), 4);
    return image;
}

}  // namespace charset_build

inline constexpr CharsetImage charset_trs = charset_build::make_trs();
inline constexpr CharsetImage charset2 = charset_build::make_hungarian_v1();
inline constexpr CharsetImage charset3 = charset_build::make_hungarian_v2();
inline constexpr std::array<uint8_t, 64> charset_brackets = charset_build::make_brackets();
