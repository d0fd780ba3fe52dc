// The documented ROM entry points, called the way a machine-code program calls them.
#include "rom_fixture.h"

namespace {

constexpr uint16_t VIDEO = 0x3C00;
constexpr uint16_t CURSOR = 0x4020;

class EntryPoints : public RomTest {
protected:
    void SetUp() override
    {
        RomTest::SetUp();
        boot(0);
        z80_state.af.b.h = 0x0F;  // the READY prompt left the cursor on
        call(0x0033);
    }
    static void fill_screen(uint8_t c)
    {
        for (uint16_t a = VIDEO; a < 0x4000; ++a)
            mem_write(a, c);
    }
    static void display(uint8_t c, uint16_t cursor)
    {
        mem_write_word(CURSOR, cursor);
        z80_state.af.b.h = c;
        call(0x0033);
    }
};

TEST_F(EntryPoints, VectorsAndTablesAtTheirDocumentedPlaces)
{
    EXPECT_EQ(mem_read(0x0054), 0x01);  // tells this machine from later models
    EXPECT_EQ(word_at(0x40A4), 0x42E9);
    // RAM vectors: RST 28h and 30h return, RST 38h enables interrupts and returns.
    EXPECT_EQ(mem_read(0x400C), 0xC9);
    EXPECT_EQ(mem_read(0x400F), 0xC9);
    EXPECT_EQ(mem_read(0x4012), 0xFB);
    EXPECT_EQ(mem_read(0x4013), 0xC9);
    // Control blocks: keyboard, video, printer.
    EXPECT_EQ(mem_read(0x4015), 0x01);
    EXPECT_EQ(mem_read(0x401D), 0x07);
    EXPECT_EQ(mem_read(0x4025), 0x06);
    EXPECT_EQ(word_at(0x4047), 0xFFFF) << "48 KB of RAM";
    EXPECT_EQ(word_at(0x40B1), 0xEFFF) << "BASIC keeps below F000h, where snapshots end";
}

TEST_F(EntryPoints, KeyboardEntryScansThroughTheHookableControlBlock)
{
    z80_state.af.b.h = 0x55;
    call(0x002B);
    EXPECT_EQ(z80_state.af.b.h, 0) << "no key is down";

    // A program hooks the driver address at 4016h: 002Bh then calls it.
    const uint8_t hook[] = {0x3E, 'Q', 0xC9};  // LD A,'Q' / RET
    for (size_t k = 0; k < sizeof hook; ++k)
        mem_write(static_cast<uint16_t>(0x7100 + k), hook[k]);
    mem_write_word(0x4016, 0x7100);
    call(0x002B);
    EXPECT_EQ(z80_state.af.b.h, 'Q');
}

TEST_F(EntryPoints, WaitForKeyTakesTypedText)
{
    ASSERT_EQ(keyboard_open_from_buffer("Z"), 1);
    memory_place_bas_trap();
    call(0x0049);
    EXPECT_EQ(z80_state.af.b.h, 'Z');
    // The text is used up: the trap hands over 0 once, puts the ROM's bytes back and the
    // processor goes on in the middle of them; that must still end as one keyboard scan.
    call(0x002B);
    EXPECT_EQ(z80_state.af.b.h, 0);
    EXPECT_EQ(mem_read(0x002B), rom_pointer()[0x002B]) << "the trap is gone";
    call(0x002B);
    EXPECT_EQ(z80_state.af.b.h, 0);
}

TEST_F(EntryPoints, DisplayShowsCharactersAndScrolls)
{
    fill_screen(' ');
    display('A', VIDEO);
    EXPECT_EQ(mem_read(VIDEO), 'A');
    EXPECT_EQ(word_at(CURSOR), VIDEO + 1);

    // Space compression: C3h is three spaces.
    mem_write(VIDEO + 0x101, 'X');
    display(0xC3, VIDEO + 0x100);
    EXPECT_EQ(word_at(CURSOR), VIDEO + 0x103);
    EXPECT_EQ(mem_read(VIDEO + 0x101), ' ');

    // A new line on the last line scrolls the screen up.
    mem_write(VIDEO + 64, 'S');
    mem_write(0x3FC0, 'L');
    display(0x0D, 0x3FC5);
    EXPECT_EQ(mem_read(VIDEO), 'S');
    EXPECT_EQ(mem_read(0x3F80), 'L');
    EXPECT_EQ(mem_read(0x3FC0), ' ');
    EXPECT_EQ(word_at(CURSOR), 0x3FC0);
}

TEST_F(EntryPoints, DisplayControlCodesMoveTheCursor)
{
    struct Case {
        uint8_t code;
        uint16_t from, to;
    };
    const Case cases[] = {
        {0x08, 0x3C45, 0x3C44},  // back (and erase)
        {0x0A, 0x3C45, 0x3C80},  // line feed: a new line
        {0x0D, 0x3C45, 0x3C80},  // carriage return
        {0x18, 0x3C45, 0x3C44},  // left
        {0x18, 0x3C00, 0x3C00},  // left in the corner stays
        {0x19, 0x3C45, 0x3C46},  // right
        {0x19, 0x3FFF, 0x3FFF},  // right at the very end stays
        {0x1A, 0x3C45, 0x3C85},  // down
        {0x1A, 0x3FC5, 0x3FC5},  // down on the last line stays
        {0x1B, 0x3C45, 0x3C05},  // up
        {0x1B, 0x3C05, 0x3C05},  // up on the first line stays
        {0x1C, 0x3D45, 0x3C00},  // home
        {0x1D, 0x3C45, 0x3C40},  // start of line
        {0x01, 0x3C45, 0x3C45},  // codes without a meaning do nothing
    };
    for (const Case& c : cases) {
        fill_screen('X');
        display(c.code, c.from);
        EXPECT_EQ(word_at(CURSOR), c.to) << "code " << int(c.code) << " from " << c.from;
    }
    fill_screen('X');
    display(0x08, 0x3C45);
    EXPECT_EQ(mem_read(0x3C44), ' ') << "backspace erases";
}

TEST_F(EntryPoints, DisplayEraseCodes)
{
    fill_screen('X');
    display(0x1E, 0x3C45);  // to the end of the line
    EXPECT_EQ(mem_read(0x3C44), 'X');
    for (uint16_t a = 0x3C45; a < 0x3C80; ++a)
        EXPECT_EQ(mem_read(a), ' ');
    EXPECT_EQ(mem_read(0x3C80), 'X');
    EXPECT_EQ(word_at(CURSOR), 0x3C45);

    fill_screen('X');
    display(0x1F, 0x3C45);  // to the end of the screen
    EXPECT_EQ(mem_read(0x3C44), 'X');
    for (uint16_t a = 0x3C45; a < 0x4000; ++a)
        ASSERT_EQ(mem_read(a), ' ');
}

TEST_F(EntryPoints, DisplayCursorOnAndOff)
{
    fill_screen(' ');
    mem_write(0x3C46, 'K');
    display(0x0E, 0x3C46);
    EXPECT_NE(mem_read(0x4022), 0);
    EXPECT_EQ(mem_read(0x3C46), mem_read(0x4023)) << "the cursor character is shown";
    display('A', 0x3C46);
    EXPECT_EQ(mem_read(0x3C46), 'A');
    EXPECT_EQ(mem_read(0x3C47), mem_read(0x4023)) << "the cursor moves with the text";
    z80_state.af.b.h = 0x0F;
    call(0x0033);
    EXPECT_EQ(mem_read(0x4022), 0);
    EXPECT_EQ(mem_read(0x3C47), ' ') << "what the cursor covered comes back";
}

TEST_F(EntryPoints, DisplayThirtyTwoColumnMode)
{
    fill_screen(' ');
    display(0x17, 0x3C45);
    EXPECT_EQ(ports[0xFF] & 0x08, 0x08);
    EXPECT_EQ(word_at(CURSOR), 0x3C46) << "only even positions are shown";
    display('A', 0x3C46);
    EXPECT_EQ(word_at(CURSOR), 0x3C48);
    display(0x08, 0x3C48);
    EXPECT_EQ(word_at(CURSOR), 0x3C46);
    display(0x1C, 0x3C48);  // home: back to 64 columns
    EXPECT_EQ(ports[0xFF] & 0x08, 0);
    EXPECT_EQ(word_at(CURSOR), VIDEO);
}

TEST_F(EntryPoints, DelayTakesTwentySixTStatesAnIteration)
{
    for (uint16_t count : {1, 2, 1000}) {
        z80_state.bc.w = count;
        uint64_t t = call(0x0060);
        // 26 per iteration, 5 fewer for the last (its jump is not taken), then the RET.
        EXPECT_EQ(t, 26u * count - 5 + 10) << count;
        EXPECT_EQ(z80_state.bc.w, 0);
    }
}

TEST_F(EntryPoints, ClearScreenHomesTheCursor)
{
    fill_screen('X');
    display(0x17, 0x3D00);
    call(0x01C9);
    for (uint16_t a = VIDEO; a < 0x4000; ++a)
        ASSERT_EQ(mem_read(a), ' ');
    EXPECT_EQ(word_at(CURSOR), VIDEO);
    EXPECT_EQ(ports[0xFF] & 0x08, 0) << "back to 64 columns";
}

TEST_F(EntryPoints, StringOutputStopsAtZeroAndKeepsHl)
{
    fill_screen(' ');
    const char text[] = "HELLO\0NOT THIS";
    for (size_t k = 0; k < sizeof text; ++k)
        mem_write(static_cast<uint16_t>(0x7200 + k), static_cast<uint8_t>(text[k]));
    mem_write_word(CURSOR, 0x3C80);
    z80_state.hl.w = 0x7200;
    call(0x28A7);
    EXPECT_EQ(screen_line(2), "HELLO");
    EXPECT_EQ(word_at(CURSOR), 0x3C85);
    EXPECT_EQ(z80_state.hl.w, 0x7200);
}

TEST_F(EntryPoints, UsrArgumentAndResult)
{
    mem_write(0x40AF, 2);
    mem_write_word(0x4121, 1234);
    call(0x0A7F);
    EXPECT_EQ(z80_state.hl.w, 1234);
    z80_state.hl.w = 4321;
    call(0x0A9A);
    EXPECT_EQ(word_at(0x4121), 4321);
    EXPECT_EQ(mem_read(0x40AF), 2);
}

TEST_F(EntryPoints, LineInputReadsUpToEnter)
{
    ASSERT_EQ(keyboard_open_from_buffer("AB\bC\r\n"), 1);
    memory_place_bas_trap();
    z80_state.hl.w = 0x7300;
    z80_state.bc.b.h = 10;
    call(0x0040);
    EXPECT_EQ(z80_state.bc.b.h, 2);
    EXPECT_EQ(z80_state.hl.w, 0x7300);
    EXPECT_EQ(mem_read(0x7300), 'A');
    EXPECT_EQ(mem_read(0x7301), 'C');
    EXPECT_EQ(mem_read(0x7302), 0x0D);
    EXPECT_EQ(z80_state.af.w & Z80_FLAG_C, 0) << "ENTER, not BREAK";
}

}  // namespace
