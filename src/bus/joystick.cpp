#include "bus/joystick.h"

#include <cstdio>

namespace {

const JoystickSource* source;
// The first joystick is plugged in and its dead zones are known; only it is read.
bool first_attached;
DeadZone dead_x, dead_y;

enum : uint8_t { JOY_UP = 0x01, JOY_DOWN = 0x02, JOY_LEFT = 0x04, JOY_RIGHT = 0x08, JOY_FIRE = 0x10 };

// Describes joystick `index` on the standard error stream; false when it cannot be described.
bool describe(int index, JoystickInfo* info)
{
    if (!source->describe(index, info))
        return false;
    fprintf(stderr, "Controller %i: %s\n", index, info->name.c_str());
    return true;
}

// Describes the first joystick and reads it from now on.
void take_first()
{
    JoystickInfo info;
    if (describe(0, &info)) {
        first_attached = true;
        dead_x = joystick_dead_zone(info.x_min, info.x_max);
        dead_y = joystick_dead_zone(info.y_min, info.y_max);
    }
}

}  // namespace

void joystick_set_source(const JoystickSource* s)
{
    source = s;
    first_attached = false;
}

void joystick_init() {}

void initJoyInput()
{
    first_attached = false;
    bool driver = source && source->open();
    if (!driver)
        fprintf(stderr, "No joystick driver found.\n");
    int plugged = driver ? source->count() : 0;
    fprintf(stderr, "Number of joysticks found: %i\n", plugged);
    if (plugged < 1) {
        fprintf(stderr, "No joysticks are plugged.\n");
        return;
    }
    take_first();
    // A second joystick is counted and described, as the user may wonder which one is used;
    // the machine has one joystick port.
    JoystickInfo info;
    if (plugged >= 2)
        describe(1, &info);
}

void joystick_poll()
{
    if (source && source->poll && source->poll()) {
        first_attached = false;
        if (source->count() > 0)
            take_first();
        else
            fprintf(stderr, "No joysticks are plugged.\n");
    }
}

bool joystick_attached() { return first_attached; }

int input_get_joybuttons()
{
    JoystickPosition p;
    if (!first_attached || !source->read(&p))
        return 0xFF;
    uint8_t active = 0;
    if (p.y < dead_y.lower)
        active |= JOY_UP;
    else if (p.y > dead_y.upper)
        active |= JOY_DOWN;
    if (p.x > dead_x.upper)
        active |= JOY_RIGHT;
    else if (p.x < dead_x.lower)
        active |= JOY_LEFT;
    if (p.fire)
        active |= JOY_FIRE;
    return 0xFF & ~active;
}

DeadZone joystick_dead_zone(uint32_t axis_min, uint32_t axis_max)
{
    uint32_t range = axis_max - axis_min;
    uint32_t width = static_cast<uint32_t>(uint64_t{range} * 20 / 100);
    uint32_t upper = range / 2 + width / 2;
    return {upper - width, upper};
}
