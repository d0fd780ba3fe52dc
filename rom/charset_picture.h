// Character sets drawn as pictures: glyphs are written in the source as rows of '#' (lit) and
// '.' (dark) and turned into character generator bytes by the compiler.
//
// A picture is a text of bands separated by blank lines. A band is a caption line followed by
// one row of text per scan line of its glyphs; the glyphs stand side by side, 5 columns each,
// one blank column between them. The caption names each glyph above its columns, either by the
// character itself or by two hexadecimal digits of its code:
//
//      A     7F
//     .###. #.#.#
//     #...# .#.#.
//     ...
//
// A malformed picture (a row of the wrong length, a character other than '#' and '.', a band
// with too few or too many rows, a caption that names no code) stops the build.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Where the rows of a picture go in a character image of 16 bytes per glyph.
struct GlyphForm {
    int leftmost_bit;  // bit of a byte that holds the glyph's leftmost pixel (its 5 pixels
                       // run from there towards bit 0)
    int first_line;    // scan line that receives the picture's top row
    int rows;          // rows of every glyph of the picture
};

// 6-pixel table form: 5 pixels in bits 4-0, bit 5 (the cell's leftmost pixel) dark.
constexpr int TABLE_FORM_BIT = 4;
// 8-pixel character generator ROM form: 5 pixels in bits 7-3, bits 2-0 clear.
constexpr int ROM_FORM_BIT = 7;

namespace charset_picture {

constexpr int GLYPH_WIDTH = 5;
constexpr int CELL_STRIDE = GLYPH_WIDTH + 1;
constexpr int BYTES_PER_GLYPH = 16;

// Reached only while a picture is malformed: the compiler reports this call.
inline void malformed_picture(const char*) {}

constexpr bool blank(std::string_view line)
{
    for (char c : line)
        if (c != ' ')
            return false;
    return true;
}

constexpr std::string_view take_line(std::string_view& text)
{
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

constexpr int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    malformed_picture("caption: a code is two hexadecimal digits, 00-7F");
    return 0;
}

// The code named by caption cell k (editors may have cut the caption's trailing blanks).
constexpr int caption_code(std::string_view caption, int k)
{
    std::string_view cell = caption.substr(std::min(caption.size(), size_t(k * CELL_STRIDE)),
                                           GLYPH_WIDTH);
    size_t first = cell.find_first_not_of(' ');
    size_t last = cell.find_last_not_of(' ');
    if (first == std::string_view::npos) {
        malformed_picture("caption: every glyph needs a name");
        return 0;
    }
    std::string_view name = cell.substr(first, last - first + 1);
    if (name.size() == 1)
        return static_cast<unsigned char>(name[0]);
    if (name.size() == 2)
        return hex_digit(name[0]) * 16 + hex_digit(name[1]);
    malformed_picture("caption: a glyph is named by one character or two hex digits");
    return 0;
}

}  // namespace charset_picture

// Draws every glyph of `picture` whose code lies in [first_code, first_code + N / 16) into
// `image`, glyph of code c at (c - first_code) x 16 + line. Returns how many glyphs were drawn.
template <size_t N>
constexpr int draw_glyphs(std::array<uint8_t, N>& image, std::string_view picture, GlyphForm form,
                          int first_code = 0)
{
    using namespace charset_picture;
    const int glyphs_in_image = static_cast<int>(N / BYTES_PER_GLYPH);
    if (form.first_line < 0 || form.first_line + form.rows > BYTES_PER_GLYPH ||
        form.leftmost_bit < GLYPH_WIDTH - 1 || form.leftmost_bit > 7)
        malformed_picture("form: the glyphs do not fit 16 lines of 8 bits");

    int drawn = 0;
    while (!picture.empty()) {
        std::string_view caption = take_line(picture);
        if (blank(caption))
            continue;

        std::string_view rows[BYTES_PER_GLYPH];
        for (int r = 0; r < form.rows; ++r) {
            if (picture.empty())
                malformed_picture("band: fewer rows than the form asks for");
            rows[r] = take_line(picture);
        }
        if (!picture.empty() && !blank(take_line(picture)))
            malformed_picture("band: more rows than the form asks for");

        const size_t width = rows[0].size();
        if (width % CELL_STRIDE != GLYPH_WIDTH)
            malformed_picture("band: a row is not a whole number of 5-column glyphs");
        const int glyphs = static_cast<int>(width / CELL_STRIDE) + 1;

        for (int k = 0; k < glyphs; ++k) {
            const int index = caption_code(caption, k) - first_code;
            for (int r = 0; r < form.rows; ++r) {
                if (rows[r].size() != width)
                    malformed_picture("band: rows of different lengths");
                uint8_t byte = 0;
                for (int x = 0; x < GLYPH_WIDTH; ++x) {
                    char c = rows[r][k * CELL_STRIDE + x];
                    if (c == '#')
                        byte |= static_cast<uint8_t>(1 << (form.leftmost_bit - x));
                    else if (c != '.')
                        malformed_picture("glyph: only '#' and '.' draw pixels");
                }
                if (k + 1 < glyphs && rows[r][k * CELL_STRIDE + GLYPH_WIDTH] != ' ')
                    malformed_picture("band: glyphs are separated by one blank column");
                if (index >= 0 && index < glyphs_in_image)
                    image[index * BYTES_PER_GLYPH + form.first_line + r] = byte;
            }
            if (index >= 0 && index < glyphs_in_image)
                ++drawn;
        }
    }
    return drawn;
}
