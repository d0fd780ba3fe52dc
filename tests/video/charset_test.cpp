// The built-in character images and the character table built from them for each set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bus/memory.h"
#include "charsets.h"
#include "core/settings.h"
#include "video/video.h"

namespace {

bool glyph_blank(const uint8_t* image, int glyph)
{
    for (int line = 0; line < 16; ++line)
        if (image[glyph * 16 + line])
            return false;
    return true;
}

struct ImageForm {
    const char* name;
    const uint8_t* image;
    uint8_t unused_bits;  // never set in any line
    int first_line;       // lines outside [first_line, last_line] are blank
    int last_line;
    int first_glyph;      // glyphs first_glyph-127 are drawn (space blank)
};

TEST(CharsetImages, KeepTheirFormAndDrawEveryGlyph)
{
    const ImageForm forms[] = {
        {"charset_trs", charset_trs.data(), 0xE0, 1, 9, 32},
        {"charset2", charset2.data(), 0x07, 0, 8, 32},
        {"charset3 20h-7Fh", charset3.data(), 0x07, 3, 11, 32},
    };
    for (const ImageForm& f : forms) {
        for (int g = 0; g < 128; ++g)
            for (int line = 0; line < 16; ++line) {
                uint8_t byte = f.image[g * 16 + line];
                EXPECT_EQ(byte & f.unused_bits, 0) << f.name << " glyph " << g;
                if (g >= 32 && (line < f.first_line || line > f.last_line)) {
                    EXPECT_EQ(byte, 0) << f.name << " glyph " << g << " line " << line;
                }
            }
        // Every printable glyph is drawn, and no two look alike.
        for (int g = f.first_glyph + 1; g < 128; ++g) {
            EXPECT_FALSE(glyph_blank(f.image, g)) << f.name << " glyph " << g;
            for (int h = g + 1; h < 128; ++h)
                EXPECT_NE(std::memcmp(f.image + g * 16, f.image + h * 16, 16), 0)
                    << f.name << " glyphs " << g << " and " << h << " are the same";
        }
        EXPECT_TRUE(glyph_blank(f.image, ' ')) << f.name;
    }
    // Only the lower-case set has glyphs on codes 0-31: letters and symbols of the whole cell.
    for (int g = 0; g < 32; ++g) {
        EXPECT_FALSE(glyph_blank(charset3.data(), g)) << g;
        EXPECT_TRUE(glyph_blank(charset2.data(), g)) << g;
        EXPECT_TRUE(glyph_blank(charset_trs.data(), g)) << g;
    }
    for (int g = 0; g < 4; ++g) {
        EXPECT_FALSE(glyph_blank(charset_brackets.data(), g));
        EXPECT_NE(std::memcmp(charset_brackets.data() + g * 16, charset_trs.data() + ('[' + g) * 16,
                              16),
                  0)
            << "the TRS-80 set has arrows where the brackets are";
    }
}

// Lines of a glyph in the table that have a lit pixel.
std::string lit_lines(int glyph)
{
    std::string s;
    for (int line = 0; line < 16; ++line)
        s += current_charset[glyph * 16 + line] ? '#' : '.';
    return s;
}

TEST(CharacterTable, EachSetIsBuiltFromItsImages)
{
    video_set_charset(0);
    EXPECT_EQ(model3charset, 0);
    for (int k = 0; k < 2047; ++k)
        ASSERT_EQ(current_charset[k], charset_trs[k + 1]) << k;
    EXPECT_EQ(current_charset[2047], 0);

    video_set_charset(2);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(current_charset[k], charset2[k] >> 3) << k;

    video_set_charset(3);
    EXPECT_EQ(model3charset, 1);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(current_charset[k], charset3[k] >> 3) << k;
    EXPECT_EQ(lit_lines('g'), ".....#######....") << "true descenders in lines 10-11";

    video_set_charset(1);
    EXPECT_EQ(model3charset, 0);
    for (int g = 0; g < 128; ++g)
        for (int line = 0; line < 16; ++line) {
            const int k = g * 16 + line;
            uint8_t expected = charset2[k] >> 3;
            if (g == '@' || g == '^' || g == '`')
                expected = line < 12 ? charset3[k + 3] >> 2 : 0;
            else if (g >= '[' && g <= ']')
                expected = line < 15 ? charset_brackets[k - '[' * 16 + 1] : 0;
            else if (g >= '|' && g <= '~')
                expected = line < 15 ? charset_trs[k + 1] : 0;
            ASSERT_EQ(current_charset[k], expected) << "glyph " << g << " line " << line;
        }
    // The three glyphs from the second set stand one pixel further left than the others.
    EXPECT_NE(current_charset['@' * 16 + 1] & 0x20, 0);
    for (int line = 0; line < 16; ++line)
        EXPECT_EQ(current_charset['@' * 16 + line] & 0x01, 0);
    EXPECT_EQ(lit_lines('@'), "#######.........");
    EXPECT_EQ(lit_lines('A'), "#######.........");
}

TEST(CharacterTable, AnUnknownIndexLeavesABlankTableAndTheFlag)
{
    video_set_charset(3);
    video_set_charset(7);
    EXPECT_EQ(model3charset, 1);
    for (uint8_t byte : current_charset)
        ASSERT_EQ(byte, 0);
    video_set_charset(-1);
    EXPECT_EQ(model3charset, 1);
}

TEST(CharacterTable, CustomSetComesFromTheCharRomFile)
{
    const std::string path = testing::TempDir() + "custom_charset.bin";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const uint8_t bytes[] = {0xF8, 0x08, 0xFF};
    fwrite(bytes, 1, sizeof bytes, f);
    fclose(f);

    memset(current_charset, 0x55, sizeof current_charset);
    SetValueStr("CharROMPath", path.c_str());
    video_set_charset(3);
    video_set_charset(4);
    EXPECT_EQ(model3charset, 0);
    EXPECT_EQ(current_charset[0], 0x1F);
    EXPECT_EQ(current_charset[1], 0x01);
    EXPECT_EQ(current_charset[2], 0x1F);
    for (int k = 3; k < 2048; ++k)
        ASSERT_EQ(current_charset[k], 0) << "a short file leaves the rest blank";

    SetValueStr("CharROMPath", (path + ".missing").c_str());
    video_set_charset(4);
    EXPECT_EQ(current_charset[0], 0);
    SetValueStr("CharROMPath", "");
    video_set_charset(4);
    EXPECT_EQ(current_charset[0], 0);
    std::remove(path.c_str());
}

TEST(CharacterTable, LeavingTheLowerCaseSetKeepsStoredCodes)
{
    video_set_charset(3);
    mem_write(0x3C00, 0x01);
    EXPECT_EQ(memory[0x3C00], 0x01);
    video_set_charset(1);
    EXPECT_EQ(memory[0x3C00], 0x01) << "kept until rewritten";
    mem_write(0x3C00, 0x01);
    EXPECT_EQ(memory[0x3C00], 0x41);
}

}  // namespace
