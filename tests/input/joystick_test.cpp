// The joystick as the machine reads it through IN from ports 00h-7Fh and F7h, over a host
// joystick source whose position the test sets.
#include <gtest/gtest.h>

#include <string>

#include "bus/joystick.h"
#include "z80/z80_bus.h"

namespace {

struct FakeJoysticks {
    bool driver = true;
    int plugged = 1;
    bool readable = true;
    JoystickInfo info = {"Test pad", 0, 65535, 0, 65535};
    JoystickPosition position = {32768, 32768, false};
    int first_reads = 0;
};
FakeJoysticks fake;

const JoystickSource fake_source = {
    .open = [] { return fake.driver; },
    .count = [] { return fake.plugged; },
    .describe =
        [](int index, JoystickInfo* info) {
            *info = fake.info;
            info->name += " " + std::to_string(index);
            return index < fake.plugged;
        },
    .read =
        [](JoystickPosition* p) {
            ++fake.first_reads;
            *p = fake.position;
            return fake.readable;
        },
    .poll = nullptr,
};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = FakeJoysticks{};
        joystick_set_source(&fake_source);
        testing::internal::CaptureStderr();
        initJoyInput();
        messages = testing::internal::GetCapturedStderr();
    }
    void TearDown() override { joystick_set_source(nullptr); }
    uint8_t at(uint32_t x, uint32_t y, bool fire = false)
    {
        fake.position = {x, y, fire};
        return z80_in(0x13);
    }
    std::string messages;
};

TEST(JoystickDeadZone, TwentyPercentAroundTheMiddleOfTheRange)
{
    EXPECT_EQ(joystick_dead_zone(0, 65535).lower, 26213u);
    EXPECT_EQ(joystick_dead_zone(0, 65535).upper, 39320u);
    EXPECT_EQ(joystick_dead_zone(0, 255).lower, 101u);
    EXPECT_EQ(joystick_dead_zone(0, 255).upper, 152u);
    EXPECT_EQ(joystick_dead_zone(0, 0xFFFFFFFF).lower, 1717986917u);  // no overflow
    EXPECT_EQ(joystick_dead_zone(0, 0xFFFFFFFF).upper, 2576980376u);
}

TEST(JoystickAbsent, EveryJoystickPortReadsFF)
{
    joystick_set_source(nullptr);
    testing::internal::CaptureStderr();
    initJoyInput();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("No joystick driver found."), std::string::npos) << messages;
    for (int port : {0x00, 0x13, 0x1E, 0x1F, 0x7F, 0xF7})
        EXPECT_EQ(z80_in(static_cast<uint8_t>(port)), 0xFF) << port;
}

TEST_F(JoystickTest, DirectionsAndFireClearTheirBits)
{
    const struct {
        uint32_t x, y;
        bool fire;
        uint8_t byte;
    } cases[] = {
        {32768, 32768, false, 0xFF},
        {0, 32768, true, 0xEB},  // fully left with the button held
        {65535, 0, false, 0xF6},  // up and right
        {32768, 0, false, 0xFE},
        {32768, 65535, false, 0xFD},
        {0, 32768, false, 0xFB},
        {65535, 32768, false, 0xF7},
        {0, 65535, false, 0xF9},
        {32768, 32768, true, 0xEF},
        {39320, 39320, false, 0xFF},  // the edges of the dead zone are still centred
        {26213, 26213, false, 0xFF},
        {39321, 39321, false, 0xF5},
        {26212, 26212, false, 0xFA},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.x, c.y, c.fire), c.byte) << c.x << "," << c.y << " fire " << c.fire;
}

TEST_F(JoystickTest, EveryPortBelow80hAndF7hReadsTheJoystick)
{
    fake.position = {0, 0, true};
    for (int port = 0; port < 0x80; ++port)
        EXPECT_EQ(z80_in(static_cast<uint8_t>(port)), 0xEA) << port;
    EXPECT_EQ(z80_in(0xF7), 0xEA);
    for (int port : {0x80, 0xF6, 0xF8, 0xFE})
        EXPECT_EQ(z80_in(static_cast<uint8_t>(port)), 0xFF) << port;
}

TEST_F(JoystickTest, TheDeadZoneFollowsTheAxisRangeOfTheJoystick)
{
    fake.info = {"Small pad", 0, 255, 0, 1023};
    initJoyInput();
    EXPECT_EQ(at(153, 511), 0xF7);
    EXPECT_EQ(at(152, 613), 0xFF);
    EXPECT_EQ(at(100, 614), 0xF9);
}

TEST_F(JoystickTest, AJoystickThatCannotBeReadIsNoJoystick)
{
    fake.readable = false;
    EXPECT_EQ(at(0, 0, true), 0xFF);
}

TEST_F(JoystickTest, OnlyTheFirstOfTwoJoysticksIsRead)
{
    EXPECT_NE(messages.find("Number of joysticks found: 1\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Controller 0: Test pad 0\n"), std::string::npos) << messages;

    fake.plugged = 2;
    testing::internal::CaptureStderr();
    initJoyInput();
    messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Number of joysticks found: 2\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Controller 1: Test pad 1\n"), std::string::npos) << messages;
    fake.first_reads = 0;
    EXPECT_EQ(at(0, 32768), 0xFB);
    EXPECT_EQ(fake.first_reads, 1);
}

TEST_F(JoystickTest, NoJoystickPluggedOrNoDriverReadsFF)
{
    for (auto setup : {+[] { fake.plugged = 0; }, +[] { fake.driver = false; }}) {
        fake = FakeJoysticks{};
        setup();
        testing::internal::CaptureStderr();
        initJoyInput();
        messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("No joysticks are plugged."), std::string::npos) << messages;
        EXPECT_EQ(at(0, 0, true), 0xFF);
    }
}

}  // namespace
