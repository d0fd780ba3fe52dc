// The SDL2 joystick source, driven by a virtual joystick of SDL's own.
#include <SDL.h>
#include <gtest/gtest.h>

#include "bus/joystick.h"
#include "z80/z80_bus.h"

namespace {

class SdlJoystickTest : public ::testing::Test {
protected:
    SDL_Joystick* pad = nullptr;
    int device = -1;
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0)
            GTEST_SKIP() << "a real joystick is plugged in: the virtual one would not be first";
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        joystick_set_source(&joystick_sdl_source);
        initJoyInput();
    }
    void TearDown() override
    {
        joystick_set_source(nullptr);
        if (pad)
            SDL_JoystickClose(pad);
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    uint8_t at(Sint16 x, Sint16 y, bool fire = false, bool second_button = false)
    {
        SDL_JoystickSetVirtualAxis(pad, 0, x);
        SDL_JoystickSetVirtualAxis(pad, 1, y);
        SDL_JoystickSetVirtualButton(pad, 0, fire);
        SDL_JoystickSetVirtualButton(pad, 1, second_button);
        joystick_poll();
        return z80_in(0xF7);
    }
};

TEST_F(SdlJoystickTest, AxesSpanTheFullRangeAndTheFirstButtonIsFire)
{
    EXPECT_EQ(at(0, 0), 0xFF);
    EXPECT_EQ(at(-32768, 0, true), 0xEB);
    EXPECT_EQ(at(32767, -32768), 0xF6);
    EXPECT_EQ(at(0, 32767, false, true), 0xFD);  // the second button is not fire
    // 39320 and 39321 on the 0..65535 scale are SDL's 6552 and 6553.
    EXPECT_EQ(at(6552, -6555), 0xFF);
    EXPECT_EQ(at(6553, -6556), 0xF6);
}

// The port reads the state of the last poll: reading it does not ask SDL.
TEST_F(SdlJoystickTest, ReadsGiveTheStateOfTheLastPoll)
{
    EXPECT_EQ(at(0, 0), 0xFF);
    SDL_JoystickSetVirtualAxis(pad, 0, -32768);
    EXPECT_EQ(z80_in(0xF7), 0xFF);
    joystick_poll();
    EXPECT_EQ(z80_in(0xF7), 0xFB);  // left
}

// A joystick pulled out is no longer read; one plugged in after start-up is.
TEST_F(SdlJoystickTest, JoysticksPluggedInAndPulledOutWhileRunning)
{
    EXPECT_EQ(at(-32768, 0), 0xFB);
    EXPECT_TRUE(joystick_attached());
    SDL_JoystickClose(pad);
    pad = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    device = -1;
    joystick_poll();
    EXPECT_EQ(z80_in(0xF7), 0xFF);
    EXPECT_FALSE(joystick_attached());

    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    EXPECT_EQ(at(0, -32768, true), 0xEE);  // up and fire
    EXPECT_TRUE(joystick_attached());
}

}  // namespace
