// The joystick as the machine reads it: every IN from ports 00h-7Fh and F7h gives one byte,
// a bit cleared for each input active: bit 0 up, 1 down, 2 left, 3 right, 4 fire; bits 5-7
// always set. FFh when no joystick can be read.
//
// The first host joystick stands in for the machine's digital one: its analogue position is
// cut into the four directions with a dead zone of 10% of the axis range on each side of the
// centre, and its first button is fire. The host joysticks come from a source: SDL2 on the
// desktop, a scripted one in zelkor-headless, none at all in the tests that want none.
#pragma once

#include <cstdint>
#include <string>

struct JoystickInfo {
    std::string name;
    uint32_t x_min, x_max, y_min, y_max;  // axis ranges in the source's units
};

struct JoystickPosition {
    uint32_t x, y;  // in the ranges of JoystickInfo; y grows downwards
    bool fire;      // the first button
};

// A host joystick source: a table of operations, like a sound driver.
struct JoystickSource {
    // Brings up the host's joystick support; false when there is none.
    bool (*open)();
    // The number of joysticks plugged in.
    int (*count)();
    // Name and axis ranges of joystick `index`; false when it cannot be described.
    bool (*describe)(int index, JoystickInfo* info);
    // The first joystick's position and button as of the last poll; false when it cannot be
    // read.
    bool (*read)(JoystickPosition* position);
    // Takes in what happened since the last poll: joysticks plugged in or pulled out, and the
    // state of the first one. True when the first joystick is another one (or none) now.
    // nullptr: a source whose joysticks never change and that reads the state when asked.
    bool (*poll)();
};

// The source the joystick reads; nullptr (the start) means the host has no joystick support.
void joystick_set_source(const JoystickSource* source);
// The first SDL2 joystick, axes 0..65535, plugged in whenever (joystick_sdl.cpp, in the
// zelkor_sdl library).
extern const JoystickSource joystick_sdl_source;

// Start-up, before the settings are read: nothing to do yet.
void joystick_init();
// Last in start-up: counts and describes the source's joysticks on the standard error stream
// and takes the first one's dead zones.
void initJoyInput();
// The host's joysticks now (the desktop polls a hundred times a second while a joystick is
// attached, once a second while none is; never on a read of a port): a joystick plugged in
// after start-up is described and read from then on, and one pulled out no longer is.
void joystick_poll();
// A joystick is plugged in and read (the desktop polls less often while none is).
bool joystick_attached();

// The joystick byte above.
int input_get_joybuttons();

// Bounds of the centre of an axis: a position inside [lower, upper] is no direction. The zone
// is 20% of the range wide, around half the range (the minimum is taken as 0).
struct DeadZone {
    uint32_t lower, upper;
};
DeadZone joystick_dead_zone(uint32_t axis_min, uint32_t axis_max);
