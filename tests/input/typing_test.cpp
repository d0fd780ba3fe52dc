// Typed input: what the ROM's keyboard entry receives, one character per poll, from texts,
// files with any line ends, and the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "bus/memory.h"
#include "bus/ports.h"
#include "bus/typing.h"
#include "core/machine.h"
#include "host/host.h"
#include "input_support.h"
#include "z80/trap.h"
#include "z80/z80.h"

namespace {

// Everything the typing trap would hand the ROM until the text is used up.
std::string typed()
{
    std::string out;
    for (int polls = 0; polls < 100000; ++polls) {
        int done = 0;
        int c = keyboard_type_bas_file(&done);
        if (done) {
            EXPECT_EQ(c, 0);
            return out;
        }
        out += static_cast<char>(c);
    }
    ADD_FAILURE() << "the text never ended";
    return out;
}

class ClipboardHost : public Host {
public:
    bool has_text = true;
    bool out_of_memory = false;  // the host runs out of memory fetching the text
    std::string text;
    bool clipboard_text(std::string& t) override
    {
        if (out_of_memory)
            throw std::bad_alloc();
        t = text;
        return has_text;
    }
};

class TypingTest : public ::testing::Test {
protected:
    TempFolder folder;
    ClipboardHost clipboard;
    void SetUp() override { host_install(&clipboard); }
    void TearDown() override
    {
        keyboard_type_reset();
        host_install(nullptr);
    }
};

TEST_F(TypingTest, TheRomReceivesTheLineWithItsUpArrowThenZeroAndTheTrapGoes)
{
    host_install(nullptr);
    machine_init();
    keyboard_open_from_buffer("10 PRINT 2^3\r\n");
    memory_place_bas_trap();
    std::string received;
    for (int poll = 0; poll < 14; ++poll) {
        z80_state.af.b.h = 0xAA;
        trap_handle(6);
        received += static_cast<char>(z80_state.af.b.h);
    }
    EXPECT_EQ(received, std::string("10 PRINT 2[3\r") + '\0');
    EXPECT_EQ(std::memcmp(memory + 0x002B, active_rom + 0x002B, 5), 0);
}

TEST_F(TypingTest, AnEmptyTextEndsAtTheFirstPoll)
{
    keyboard_open_from_buffer("");
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(typed(), "");  // and stays ended
}

TEST_F(TypingTest, HostCharactersBecomeTheMachinesCodes)
{
    const struct {
        char host, machine;
    } cases[] = {{'^', '['}, {'`', '\''}, {'A', 'A'}, {'[', '['}, {'\'', '\''}, {'\n', '\n'}};
    for (auto c : cases) {
        char converted = c.host;
        EXPECT_EQ(convert_to_machine_ascii(&converted), c.host);
        EXPECT_EQ(converted, c.machine) << c.host;
    }
    keyboard_open_from_buffer("`X^2`");
    EXPECT_EQ(typed(), "'X[2'");
}

TEST_F(TypingTest, BuiltInSequencesKeepTheirDoubledReturns)
{
    keyboard_open_from_buffer("\r\rCLOAD\r\rRUN\r");
    EXPECT_EQ(typed(), "\rCLOAD\rRUN\r");
}

TEST_F(TypingTest, FilesTypeTheSameWhateverTheirLineEnds)
{
    const struct {
        const char* name;
        std::string contents;
    } files[] = {
        {"lf.bas", "10 A=1\n20 B=2\n"},
        {"crlf.bas", "10 A=1\r\n20 B=2\r\n"},
        {"cr.bas", "10 A=1\r20 B=2\r"},
        {"mixed.bas", "10 A=1\r20 B=2\n"},
    };
    for (const auto& f : files) {
        std::string path = folder.write(f.name, f.contents);
        ASSERT_EQ(keyboard_open_bas_file(path.c_str()), 1) << f.name;
        EXPECT_EQ(typed(), "10 A=1\r20 B=2\r") << f.name;
    }
    std::string path = folder.write("no-end.bas", "PRINT 1");
    ASSERT_EQ(keyboard_open_bas_file(path.c_str()), 1);
    EXPECT_EQ(typed(), "PRINT 1");
    path = folder.write("blank-lines.bas", "A\n\n\nB");
    ASSERT_EQ(keyboard_open_bas_file(path.c_str()), 1);
    EXPECT_EQ(typed(), "A\r\r\rB");
}

TEST_F(TypingTest, AMissingFileIsRefusedAndTheTextBeingTypedGoesOn)
{
    keyboard_open_from_buffer("AB");
    int done;
    EXPECT_EQ(keyboard_type_bas_file(&done), 'A');
    EXPECT_EQ(keyboard_open_bas_file((folder.path + "/missing.bas").c_str()), 0);
    EXPECT_EQ(keyboard_open_bas_file(folder.path.c_str()), 0);  // a folder is no text
    EXPECT_EQ(typed(), "B");
}

// A text too large to type, or no memory to hold it, is refused and changes nothing: the text
// being typed goes on, as after any other refusal. The file is sparse, so nothing large is written.
TEST_F(TypingTest, TextsTooLargeOrWithoutMemoryAreRefusedAndTypingGoesOn)
{
    std::string at_limit = folder.write("at-limit.bas", "");
    std::filesystem::resize_file(at_limit, TYPING_MAX_TEXT);
    std::string too_large = folder.write("too-large.bas", "");
    std::filesystem::resize_file(too_large, TYPING_MAX_TEXT + 1);
    ASSERT_EQ(keyboard_open_bas_file(at_limit.c_str()), 1);

    keyboard_open_from_buffer("ABC");
    int done;
    EXPECT_EQ(keyboard_type_bas_file(&done), 'A');
    EXPECT_EQ(keyboard_open_bas_file(too_large.c_str()), 0);
    clipboard.text = std::string(TYPING_MAX_TEXT + 1, 'X');
    EXPECT_EQ(gui_paste_from_clipboard(), 0);
    clipboard.out_of_memory = true;
    EXPECT_EQ(gui_paste_from_clipboard(), 0);
    EXPECT_EQ(typed(), "BC");
}

TEST_F(TypingTest, ClipboardTextIsTypedWithItsLineEndsMadeCrLf)
{
    clipboard.text = "10 PRINT\n20 END";
    EXPECT_EQ(gui_paste_from_clipboard(), 1);
    EXPECT_EQ(typed(), "10 PRINT\r20 END");

    clipboard.text = std::string("AB\r\nC\0D", 7);  // the text ends at a NUL
    EXPECT_EQ(gui_paste_from_clipboard(), 1);
    EXPECT_EQ(typed(), "AB\rC");
}

TEST_F(TypingTest, ClipboardCharactersBeyondAsciiBecomeSingleBytes)
{
    clipboard.text = "caf\xC3\xA9 \xE2\x82\xAC \xFF!";  // é, the euro sign, a stray byte
    EXPECT_EQ(gui_paste_from_clipboard(), 1);
    EXPECT_EQ(typed(), "caf\xE9 ? \xFF!");
}

TEST_F(TypingTest, AClipboardWithoutTextLeavesTypingAlone)
{
    keyboard_open_from_buffer("XY");
    clipboard.has_text = false;
    EXPECT_EQ(gui_paste_from_clipboard(), 0);
    EXPECT_EQ(typed(), "XY");
}

TEST_F(TypingTest, PastingAbandonsTheRestOfAFileBeingTyped)
{
    std::string path = folder.write("long.bas", "10 REM ONE\n20 REM TWO\n");
    ASSERT_EQ(keyboard_open_bas_file(path.c_str()), 1);
    int done;
    EXPECT_EQ(keyboard_type_bas_file(&done), '1');
    clipboard.text = "RUN\n";
    ASSERT_EQ(gui_paste_from_clipboard(), 1);
    EXPECT_EQ(typed(), "RUN\r");
}

TEST(TypingConversions, LineEndsBecomeCrLf)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"A", "A"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"\r\n", "\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"\r\r", "\r\n\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},  // LF then a lone CR: two line ends
        {"A\rB\nC\r\nD", "A\r\nB\r\nC\r\nD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typing_normalise_line_ends(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(TypingConversions, Utf8BecomesLatin1)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xE9"},                  // é
        {"\xC2\xA0", "\xA0"},                  // no-break space
        {"\xE2\x80\x93", "?"},                 // en dash
        {"\xF0\x9F\x98\x80", "?"},             // beyond the basic plane
        {"\xC0\xAF", "\xC0\xAF"},              // overlong: not UTF-8, bytes kept
        {"\xED\xA0\x80", "\xED\xA0\x80"},      // a surrogate: not UTF-8
        {"\xC3", "\xC3"},                      // cut short
        {"\xE9t\xE9", "\xE9t\xE9"},            // Latin-1 already
    };
    for (const auto& c : cases)
        EXPECT_EQ(typing_utf8_to_latin1(c.in), c.out) << testing::PrintToString(c.in);
}

}  // namespace
