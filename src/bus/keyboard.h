// The keyboard matrix at 3800h-3BFFh and the host keys behind it.
//
// The machine's keyboard is 8 rows of 8 keys; the processor reads a row at 3800h + row mask
// (3801h row 0 ... 3880h row 7), bit n of a row being column n, set while the key is down:
//
//   row 0  @ A B C D E F G        row 4  0 1 2 3 4 5 6 7
//   row 1  H I J K L M N O        row 5  8 9 : ; , - . /
//   row 2  P Q R S T U V W        row 6  ENTER CLEAR BREAK UP DOWN LEFT RIGHT SPACE
//   row 3  X Y Z                  row 7  SHIFT
//
// The matrix is not stored: every read looks at the host keys held down at that moment. The
// desktop reports each press and release of a host key with keyboard_host_key_event; this
// module keeps the table of keys held down. A tap too short for the machine to see (released
// before its row was read, as remote desktops and scripted input send them) stays down until
// the machine has read its row and 10 ms of machine time more have passed, long enough for a
// ROM's debounce; a Shift, Ctrl or Alt released meanwhile stays down with it. Two mappings turn that table into the matrix:
// - positional: a host key stands for the machine key at the same place of a PC keyboard with
//   a US layout (host Shift is the machine's SHIFT, so Shift+2 gives the machine's own '"');
// - symbolic: the character the host key produced decides the machine key, and the machine's
//   SHIFT is reported when that character is a shifted one on the machine (host "!" gives
//   SHIFT-1, host "@" gives the unshifted @ key, whatever the host layout).
#pragma once

#include <cstdint>

// A physical key of a PC keyboard, named after its legend on a US layout. The desktop maps the
// host's native key codes to these (keyboard_key_from_evdev serves X11 and Wayland).
enum class HostKey : uint8_t {
    None,  // a key this module does not know: ignored
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Grave, Minus, Equal, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Comma,
    Period, Slash,
    IntlBackslash,  // the extra key beside the left Shift of ISO keyboards
    IntlRo, IntlYen,
    Space, Return, Tab, Backspace, Escape, CapsLock,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    AltGr,  // the right Alt key when the host layout makes it the AltGr level shift
    LeftMeta, RightMeta, Menu,
    Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PrintScreen, ScrollLock, Pause, NumLock,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadDecimal, KeypadDivide, KeypadMultiply, KeypadSubtract, KeypadAdd, KeypadEnter,
    KeypadComma,
    Count
};

// The physical key of a Linux input event code (KEY_A ... from linux/input-event-codes.h; an
// X11 key code is that code plus 8). HostKey::None for codes without a key here.
HostKey keyboard_key_from_evdev(unsigned code);

// A host key went down or up. `character` is the character the host layout produced for the
// press, with the Shift and AltGr levels in force but without Ctrl's control codes (Ctrl+A
// produces 'a'); 0 when the key produces none. Releases need no character. The desktop sends
// no auto-repeated presses.
void keyboard_host_key_event(HostKey key, char32_t character, bool down);

// The row selected by the lowest set bit of row_mask (only that row, even when more bits are
// set); 0 when row_mask is 0. A set bit is a key down.
uint8_t keyboard_read(uint8_t row_mask);

// No host key down and none waiting to be seen: every row reads 0, and reading changes nothing.
bool keyboard_untouched();

enum { KEYBOARD_POSITIONAL = 0, KEYBOARD_SYMBOLIC = 1 };
// 1 chooses the symbolic mapping, any other value the positional one (setting `KeyMapping`).
void keyboard_change_mapping(int mapping);

// At machine start-up and whenever the host's keyboard layout changes: all host keys up and the
// SHIFT latch of the symbolic mapping cleared; the chosen mapping stays.
void keyboard_init();
// All host keys up (a menu, a window move or a loss of focus swallowed their releases).
void keyboard_reset();
