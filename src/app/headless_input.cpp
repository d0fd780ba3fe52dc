// zelkor-headless: the input devices and the printer — host keys held through the keyboard
// matrix, a scripted joystick, a text file typed into the machine, printer output to a file.

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "app/headless.h"
#include "bus/joystick.h"
#include "bus/keyboard.h"
#include "bus/ports.h"
#include "bus/printer.h"
#include "bus/typing.h"

namespace {

// Frames first to last, inclusive.
struct FrameRange {
    long first = 0, last = LONG_MAX;
    bool covers(long frame) const { return frame >= first && frame <= last; }
};

// The host keyboard of zelkor-headless: a PC keyboard with a US layout.
struct NamedKey {
    const char* name;
    const char* alias;  // the key's own character, or nullptr
    HostKey key;
    char plain, shifted;  // the characters it produces, 0 for none
};

constexpr NamedKey named_keys[] = {
    {"minus", "-", HostKey::Minus, '-', '_'},
    {"equal", "=", HostKey::Equal, '=', '+'},
    {"lbracket", "[", HostKey::LeftBracket, '[', '{'},
    {"rbracket", "]", HostKey::RightBracket, ']', '}'},
    {"backslash", "\\", HostKey::Backslash, '\\', '|'},
    {"semicolon", ";", HostKey::Semicolon, ';', ':'},
    {"apostrophe", "'", HostKey::Apostrophe, '\'', '"'},
    {"grave", "`", HostKey::Grave, '`', '~'},
    {"comma", ",", HostKey::Comma, ',', '<'},
    {"period", ".", HostKey::Period, '.', '>'},
    {"slash", "/", HostKey::Slash, '/', '?'},
    {"space", nullptr, HostKey::Space, ' ', ' '},
    {"return", nullptr, HostKey::Return, '\r', '\r'},
    {"enter", nullptr, HostKey::Return, '\r', '\r'},
    {"tab", nullptr, HostKey::Tab, '\t', '\t'},
    {"backspace", nullptr, HostKey::Backspace, '\b', '\b'},
    {"escape", nullptr, HostKey::Escape, 0x1B, 0x1B},
    {"home", nullptr, HostKey::Home, 0, 0},
    {"end", nullptr, HostKey::End, 0, 0},
    {"up", nullptr, HostKey::Up, 0, 0},
    {"down", nullptr, HostKey::Down, 0, 0},
    {"left", nullptr, HostKey::Left, 0, 0},
    {"right", nullptr, HostKey::Right, 0, 0},
    {"shift", nullptr, HostKey::LeftShift, 0, 0},
    {"rshift", nullptr, HostKey::RightShift, 0, 0},
    {"ctrl", nullptr, HostKey::LeftCtrl, 0, 0},
    {"rctrl", nullptr, HostKey::RightCtrl, 0, 0},
    {"alt", nullptr, HostKey::LeftAlt, 0, 0},
    {"altgr", nullptr, HostKey::AltGr, 0, 0},
    {"kpenter", nullptr, HostKey::KeypadEnter, '\r', '\r'},
};

constexpr char digit_shifted[] = ")!@#$%^&*(";

// The key named `name` (a letter, a digit, or a name of the table); false when there is none.
bool find_key(std::string name, NamedKey* found)
{
    for (char& c : name)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        int n = name[0] - 'a';
        *found = {nullptr, nullptr, static_cast<HostKey>(static_cast<int>(HostKey::A) + n),
                  name[0], static_cast<char>(toupper(name[0]))};
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        int n = name[0] - '0';
        *found = {nullptr, nullptr, static_cast<HostKey>(static_cast<int>(HostKey::Digit0) + n),
                  name[0], digit_shifted[n]};
        return true;
    }
    for (const NamedKey& k : named_keys)
        if (name == k.name || (k.alias && name == k.alias)) {
            *found = k;
            return true;
        }
    return false;
}

// "N", "N-M" or "N+COUNT".
bool parse_frames(const std::string& text, FrameRange* range)
{
    size_t split = text.find_first_of("-+");
    std::string first = text.substr(0, split);
    if (!headless_parse_number(first.c_str(), 0, LONG_MAX, &range->first))
        return false;
    if (split == std::string::npos) {
        range->last = range->first;
        return true;
    }
    long value;
    if (!headless_parse_number(text.c_str() + split + 1, 0, LONG_MAX, &value))
        return false;
    if (text[split] == '-')
        range->last = value;
    else if (value > 0)
        range->last = value - 1 > LONG_MAX - range->first ? LONG_MAX : range->first + value - 1;
    else
        return false;
    return range->last >= range->first;
}

std::vector<std::string> split_plus(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('+', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// --- keys -------------------------------------------------------------------------------------

struct KeyHold {
    std::vector<NamedKey> keys;  // pressed in this order, released together
    FrameRange frames;
};

std::vector<KeyHold> key_holds;
std::array<int, static_cast<int>(HostKey::Count)> hold_count;  // holds keeping each key down
bool shift_held() { return hold_count[static_cast<int>(HostKey::LeftShift)] > 0 ||
                           hold_count[static_cast<int>(HostKey::RightShift)] > 0; }
bool symbolic = false;

std::string take_key(const char* value)
{
    std::string argument = value;
    size_t at = argument.rfind('@');
    KeyHold hold;
    if (at == std::string::npos || !parse_frames(argument.substr(at + 1), &hold.frames))
        return headless_bad_value("--key", value, "KEYS@FRAMES, such as shift+a@10-20");
    for (const std::string& name : split_plus(argument.substr(0, at))) {
        NamedKey key;
        if (!find_key(name, &key))
            return "--key: no key named '" + name + "' (see --help)";
        hold.keys.push_back(key);
    }
    key_holds.push_back(hold);
    return "";
}

void press(const NamedKey& k)
{
    if (hold_count[static_cast<int>(k.key)]++ == 0) {
        char c = shift_held() ? k.shifted : k.plain;
        keyboard_host_key_event(k.key, static_cast<unsigned char>(c), true);
    }
}

void release(const NamedKey& k)
{
    if (--hold_count[static_cast<int>(k.key)] == 0)
        keyboard_host_key_event(k.key, 0, false);
}

// Keys whose hold ended are let go before the next holds begin, so that one hold can follow
// another in the next frame.
void keys_before_frame(long frame)
{
    for (const KeyHold& h : key_holds)
        if (h.frames.last == frame - 1)
            for (const NamedKey& k : h.keys)
                release(k);
    for (const KeyHold& h : key_holds)
        if (h.frames.first == frame)
            for (const NamedKey& k : h.keys)
                press(k);
}

// --- joystick ---------------------------------------------------------------------------------

constexpr uint32_t AXIS_MAX = 65535, AXIS_CENTRE = 32768;

struct JoystickHold {
    bool set_x = false, set_y = false, fire = false;
    uint32_t x = AXIS_CENTRE, y = AXIS_CENTRE;
    FrameRange frames;
};

std::vector<JoystickHold> joystick_holds;
JoystickPosition scripted_position = {AXIS_CENTRE, AXIS_CENTRE, false};

bool parse_axis(const std::string& part, const char* prefix, uint32_t* axis)
{
    long value;
    if (part.rfind(prefix, 0) != 0 ||
        !headless_parse_number(part.c_str() + strlen(prefix), 0, AXIS_MAX, &value))
        return false;
    *axis = static_cast<uint32_t>(value);
    return true;
}

std::string take_joystick(const char* value)
{
    std::string argument = value;
    size_t at = argument.rfind('@');
    JoystickHold hold;
    const char* expected = "POSITION[@FRAMES], such as left+fire@10-20";
    if (at != std::string::npos && !parse_frames(argument.substr(at + 1), &hold.frames))
        return headless_bad_value("--joystick", value, expected);
    for (const std::string& part : split_plus(argument.substr(0, at))) {
        if (part == "up")
            hold.set_y = true, hold.y = 0;
        else if (part == "down")
            hold.set_y = true, hold.y = AXIS_MAX;
        else if (part == "left")
            hold.set_x = true, hold.x = 0;
        else if (part == "right")
            hold.set_x = true, hold.x = AXIS_MAX;
        else if (part == "fire")
            hold.fire = true;
        else if (part == "centre" || part == "center")
            hold.set_x = hold.set_y = true;
        else if (parse_axis(part, "x=", &hold.x))
            hold.set_x = true;
        else if (parse_axis(part, "y=", &hold.y))
            hold.set_y = true;
        else
            return headless_bad_value("--joystick", value, expected);
    }
    joystick_holds.push_back(hold);
    return "";
}

// Centred with the button up, unless holds cover the frame: a later hold wins an axis, and
// fire is down while any hold has it.
void joystick_before_frame(long frame)
{
    scripted_position = {AXIS_CENTRE, AXIS_CENTRE, false};
    for (const JoystickHold& h : joystick_holds) {
        if (!h.frames.covers(frame))
            continue;
        if (h.set_x)
            scripted_position.x = h.x;
        if (h.set_y)
            scripted_position.y = h.y;
        scripted_position.fire = scripted_position.fire || h.fire;
    }
}

const JoystickSource scripted_joystick = {
    .open = [] { return true; },
    .count = [] { return 1; },
    .describe =
        [](int, JoystickInfo* info) {
            *info = {"Scripted joystick", 0, AXIS_MAX, 0, AXIS_MAX};
            return true;
        },
    .read =
        [](JoystickPosition* p) {
            *p = scripted_position;
            return true;
        },
    .poll = nullptr,  // read when asked; it never changes
};

// --- typing and printer -----------------------------------------------------------------------

std::string type_file;
bool printer = false;
std::string printer_folder;

std::string take_printer_folder(const char* value)
{
    printer = true;
    printer_folder = value;
    return "";
}

// --- the module's steps -----------------------------------------------------------------------

std::string start()
{
    keyboard_change_mapping(symbolic ? KEYBOARD_SYMBOLIC : KEYBOARD_POSITIONAL);
    if (!joystick_holds.empty()) {
        joystick_set_source(&scripted_joystick);
        initJoyInput();
    }
    if (!type_file.empty()) {
        if (!keyboard_open_bas_file(type_file.c_str()))
            return "cannot read the text to type: " + type_file;
        memory_place_bas_trap();
    }
    if (printer) {
        if (!printer_folder.empty())
            printer_set_filename(printer_folder.c_str());
        printer_enabled = 1;
        if (!printer_init())
            return "cannot open the printer file: " + printer_get_filename();
    }
    return "";
}

void before_frame(long frame)
{
    keys_before_frame(frame);
    joystick_before_frame(frame);
}

int finish()
{
    printer_close();
    return 0;
}

}  // namespace

extern const HeadlessModule headless_input = {
    .options =
        {
            {"key", 'k', "KEYS@FRAMES",
             "hold host keys during FRAMES (repeatable). KEYS, joined\n"
             "by '+', are pressed in that order: a-z, 0-9, - = [ ] \\ ; '\n"
             "` , . / (or minus equal lbracket rbracket backslash\n"
             "semicolon apostrophe grave comma period slash), space,\n"
             "return, enter, kpenter, tab, backspace, escape, home, end,\n"
             "up, down, left, right, shift, rshift, ctrl, rctrl, alt,\n"
             "altgr. The host layout is US: shift+1 produces '!'.\n"
             "FRAMES: N (frame N alone), N-M (N to M) or N+C (C frames\n"
             "from N), counted from 0. Example: --key shift+a@60-64",
             take_key},
            {"symbolic", 0, nullptr,
             "map host keys to the machine's keys by the character they\n"
             "produce (default: by their place on the keyboard)",
             headless_set_flag<&symbolic>},
            {"joystick", 'j', "HOLD",
             "hold the joystick as HOLD, POSITION[@FRAMES], during FRAMES\n"
             "or the whole run (repeatable). POSITION joins by '+': up,\n"
             "down, left, right, fire, centre, x=N, y=N (axes 0-65535,\n"
             "centre 32768). Overlapping HOLDs combine, a later one\n"
             "winning an axis; centred when none covers a frame.\n"
             "Without this option the machine has no joystick.",
             take_joystick},
            {"type-file", 0, "FILE",
             "type the text file FILE into the machine (its lines may\n"
             "end in LF, CR LF or CR); replaces --type",
             headless_keep_text<&type_file>},
            {"printer", 0, nullptr,
             "enable the printer: output appended to printer.txt in\n"
             "$XDG_DATA_HOME/Emulators/Zelkor (or ~/.local/share/Emulators/Zelkor)",
             headless_set_flag<&printer>},
            {"printer-folder", 0, "DIR", "enable the printer, with printer.txt in DIR",
             take_printer_folder},
        },
    .start = start,
    .before_frame = before_frame,
    .finish = finish,
};
