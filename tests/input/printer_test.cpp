// The printer as the machine uses it: bytes out through port FDh (or 37E8h on the TRS-80
// entry), the ready status in, and the text file it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bus/memory.h"
#include "bus/printer.h"
#include "core/machine.h"
#include "host/host.h"
#include "input_support.h"
#include "z80/z80_bus.h"

namespace {

class StatusHost : public Host {
public:
    std::string message;
    void status_text(int part, const std::string& text) override
    {
        if (part == 2)
            message = text;
    }
};

class PrinterTest : public ::testing::Test {
protected:
    TempFolder folder;
    StatusHost status;
    void SetUp() override
    {
        host_install(&status);
        machine_init();
        printer_set_filename(folder.path.c_str());
    }
    void TearDown() override
    {
        printer_close();
        host_install(nullptr);
    }
    static void lprint(const std::string& text)
    {
        for (char c : text)
            z80_out(0xFD, static_cast<uint8_t>(c));
    }
    std::string printed() const { return folder.read("printer.txt"); }
};

TEST_F(PrinterTest, LinesAreBrokenForA64ColumnPage)
{
    const struct {
        std::string machine, file;
    } cases[] = {
        {std::string(70, 'x') + "\r", std::string(64, 'x') + "\n" + std::string(6, 'x') + "\n"},
        {std::string(63, 'x') + "\r", std::string(63, 'x') + "\n"},
        // the carriage return counts too: after a full line it forces a break of its own
        {std::string(64, 'x') + "\r", std::string(64, 'x') + "\n\n"},
        {std::string(65, 'x'), std::string(64, 'x') + "\nx"},
        // the first line holds 64 characters, every forced continuation 65
        {std::string(200, 'x'), std::string(64, 'x') + "\n" + std::string(65, 'x') + "\n" +
                                    std::string(65, 'x') + "\n" + std::string(6, 'x')},
        {"PAGE 1\fPAGE 2\r", "PAGE 1\nPAGE 2\n"},  // a form feed is a line break
        {"\r\r", "\n\n"},
        // a line feed goes through as it is and counts as a character of the line
        {"AB\nCD\r", "AB\nCD\n"},
        {std::string(63, 'x') + "\ny", std::string(63, 'x') + "\n\ny"},
    };
    for (const auto& c : cases) {
        folder.write("printer.txt", "");
        ASSERT_EQ(printer_init(), 1);
        lprint(c.machine);
        printer_close();
        EXPECT_EQ(printed(), c.file) << testing::PrintToString(c.machine);
    }
}

TEST_F(PrinterTest, PortFDReads30hExactlyWhilePrintingIsEnabled)
{
    EXPECT_EQ(z80_in(0xFD), 0x00);
    ASSERT_EQ(printer_init(), 1);
    EXPECT_EQ(z80_in(0xFD), 0x30);
    printer_close();
    EXPECT_EQ(z80_in(0xFD), 0x00);
}

TEST_F(PrinterTest, BytesPrintedWhileDisabledLeaveNoTrace)
{
    lprint("LOST\r");
    ASSERT_EQ(printer_init(), 1);
    lprint("A");
    printer_close();
    lprint("GONE");
    EXPECT_EQ(printed(), "A");
}

TEST_F(PrinterTest, EveryRunAppendsToTheFile)
{
    folder.write("printer.txt", "EARLIER\n");
    for (const char* run : {"FIRST\r", "SECOND\r"}) {
        ASSERT_EQ(printer_init(), 1);
        lprint(run);
        printer_close();
    }
    EXPECT_EQ(printed(), "EARLIER\nFIRST\nSECOND\n");
}

TEST_F(PrinterTest, EnablingTwiceKeepsTheFileAndStartsANewLineCount)
{
    ASSERT_EQ(printer_init(), 1);
    lprint(std::string(60, 'a'));
    ASSERT_EQ(printer_init(), 1);
    lprint(std::string(10, 'b'));
    printer_close();
    EXPECT_EQ(printed(), std::string(60, 'a') + std::string(10, 'b'));
}

TEST_F(PrinterTest, TheTrs80PrintsThrough37E8hAndNotThroughThePort)
{
    active_machine_cfg = 3;
    machine_change_cfg(machine_cfg[3], 1);
    ASSERT_EQ(printer_init(), 1);
    mem_write(0x37E8, 'T');
    z80_out(0xFD, 'P');
    EXPECT_EQ(mem_read(0x37E8), 'T');  // the byte written, not a status

    active_machine_cfg = 0;
    machine_change_cfg(machine_cfg[0], 1);
    mem_write(0x37E8, 'M');
    z80_out(0xFD, 'V');
    printer_close();
    EXPECT_EQ(printed(), "TV");
}

TEST_F(PrinterTest, TheStatusBarShowsTheFullPathAndAMissingFolderIsMade)
{
    std::string nested = folder.path + "/data/Zelkor";
    printer_set_filename(nested.c_str());
    EXPECT_EQ(printer_get_filename(), nested + "/printer.txt");
    ASSERT_EQ(printer_init(), 1);
    EXPECT_EQ(status.message, "Printer output: " + nested + "/printer.txt");
    lprint("OK\r");
    printer_close();
    EXPECT_EQ(folder.read("data/Zelkor/printer.txt"), "OK\n");
}

TEST_F(PrinterTest, AFileThatCannotBeOpenedLeavesThePrinterNotReady)
{
    folder.write("blocker", "a file where a folder should be");
    std::string impossible = folder.path + "/blocker/sub";
    printer_set_filename(impossible.c_str());
    EXPECT_EQ(printer_init(), 0);
    EXPECT_EQ(z80_in(0xFD), 0x00);
    EXPECT_NE(status.message.find(impossible), std::string::npos) << status.message;
    lprint("X");  // dropped, no crash
}

TEST(PrinterFolder, TheDefaultFolderFollowsTheXdgDataHome)
{
    std::string saved_xdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(printer_default_folder(), "/data/Emulators/Zelkor");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(printer_default_folder(), "/home/someone/.local/share/Emulators/Zelkor");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(printer_default_folder(), "/home/someone/.local/share/Emulators/Zelkor");
    setenv("HOME", saved_home.c_str(), 1);
    if (!saved_xdg.empty())
        setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
}

}  // namespace
