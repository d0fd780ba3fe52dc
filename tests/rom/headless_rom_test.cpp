// The built-in ROMs through zelkor-headless, as a user meets them: every configuration boots to
// READY, the monitor is reachable and works, typed programs list back.
#include <gtest/gtest.h>

#include "run_headless.h"

namespace {

bool has_line(const HeadlessRun& run, const std::string& text)
{
    for (const std::string& line : run.screen)
        if (line.substr(0, line.find_last_not_of(' ') + 1) == text)
            return true;
    return false;
}

std::string dump(const HeadlessRun& run) { return "\n" + run.output; }

TEST(RomHeadless, EveryConfigurationBootsToReady)
{
    struct Case {
        const char* config;
        const char* sign_on;
        const char* memory;
    };
    const Case cases[] = {
        {"0", "ZELKOR BASIC 2.10", "48K RAM"},
        {"1", "ZELKOR BASIC 2.10", "16K RAM"},
        {"2", "ZELKOR BASIC 2.20", "48K RAM"},
        {"3", "ZELKOR BASIC 2.10 FOR THE TRS-80", "48K RAM"},
    };
    for (const Case& c : cases) {
        HeadlessRun run = run_headless({"--config", c.config, "--frames", "50"});
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.screen.size(), 16u) << dump(run);
        EXPECT_EQ(run.screen[0].substr(0, strlen(c.sign_on) + 1), std::string(c.sign_on) + " ")
            << c.config << dump(run);
        EXPECT_TRUE(has_line(run, c.memory)) << c.config << dump(run);
        EXPECT_TRUE(has_line(run, "READY")) << c.config << dump(run);
        EXPECT_EQ(run.screen[3].substr(0, 1), ">") << c.config << dump(run);
    }
}

TEST(RomHeadless, TypedProgramListsBackAsTyped)
{
    HeadlessRun run = run_headless(
        {"--frames", "300", "--type",
         "10 FOR I=1 TO 10:PRINT I;:NEXT\\r20 IF I>5 THEN 10 ELSE END 'DONE\\rCLS\\rLIST\\r"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(has_line(run, "10 FOR I=1 TO 10:PRINT I;:NEXT")) << dump(run);
    EXPECT_TRUE(has_line(run, "20 IF I>5 THEN 10 ELSE END 'DONE")) << dump(run);
}

TEST(RomHeadless, MonitorFromCmdAndFromSystem)
{
    // CMD at READY; D shows memory: the key code table of row 6 at 0050h.
    HeadlessRun run = run_headless({"--frames", "200", "--type", "CMD\\rD 50\\r"});
    EXPECT_TRUE(has_line(run, "ZELKOR MONITOR 1.0")) << dump(run);
    EXPECT_TRUE(has_line(run, "0050 0D 0D 1F 1F 01 01 5B 1B  ......[.")) << dump(run);

    // SYSTEM, then /12288 (3000h); M changes memory, F fills, T moves, B goes back to BASIC.
    run = run_headless({"--frames", "400", "--type",
                        "SYSTEM\\r/12288\\rM 7000\\r12\\r34\\r.\\rF 7004 7007 AA\\r"
                        "T 7000 7005 7002\\rD 7000\\rB\\r"});
    EXPECT_TRUE(has_line(run, "7000 12 34 12 34 00 00 AA AA  .4.4....")) << dump(run);
    EXPECT_EQ(run.screen[14].substr(0, 5), "READY") << dump(run);
}

TEST(RomHeadless, MonitorVariants)
{
    // Configuration 1 carries variant 1 (another prompt), configuration 2 variant 2 (ports).
    HeadlessRun run = run_headless({"--config", "1", "--frames", "200", "--type", "CMD\\rX\\r"});
    EXPECT_TRUE(has_line(run, "ZELKOR MONITOR 1.1")) << dump(run);
    EXPECT_TRUE(has_line(run, ":X")) << dump(run);
    EXPECT_TRUE(has_line(run, "?")) << "an unknown command" << dump(run);

    run = run_headless({"--config", "2", "--frames", "200", "--type", "CMD\\rI FD\\r"});
    EXPECT_TRUE(has_line(run, "ZELKOR MONITOR 2.0 - WITH PORTS")) << dump(run);
    EXPECT_TRUE(has_line(run, "00")) << "the printer port reads 00h while printing is off" << dump(run);

    // The TRS-80 configuration has no expansion EPROM.
    run = run_headless({"--config", "3", "--frames", "100", "--type", "CMD\\r"});
    EXPECT_TRUE(has_line(run, "?FC ERROR")) << dump(run);
}

}  // namespace
