// The host joysticks through SDL2: the first one is opened and read, its axes mapped from
// SDL's -32768..32767 to 0..65535.

#include <SDL.h>

#include "bus/joystick.h"

namespace {

SDL_Joystick* first;

bool sdl_open()
{
    // The desktop window has the focus while the user plays, but SDL sees no window of its own.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return false;
    if (!first && SDL_NumJoysticks() > 0)
        first = SDL_JoystickOpen(0);
    return true;
}

int sdl_count() { return SDL_NumJoysticks(); }

bool sdl_describe(int index, JoystickInfo* info)
{
    const char* name = SDL_JoystickNameForIndex(index);
    if (!name)
        return false;
    *info = {name, 0, 65535, 0, 65535};
    return true;
}

uint32_t axis(int number) { return static_cast<uint32_t>(SDL_JoystickGetAxis(first, number) + 32768); }

bool sdl_read(JoystickPosition* position)
{
    if (!first)
        return false;
    // Nobody pumps SDL's event queue: the emulator runs on Qt's, so the state is polled.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(first))
        return false;
    *position = {axis(0), axis(1), SDL_JoystickGetButton(first, 0) != 0};
    return true;
}

}  // namespace

extern const JoystickSource joystick_sdl_source = {sdl_open, sdl_count, sdl_describe, sdl_read};
