#include "bus/keyboard.h"

#include <algorithm>
#include <array>
#include <bit>

#include "z80/z80.h"

namespace {

using enum HostKey;

constexpr int KEY_COUNT = static_cast<int>(HostKey::Count);

// Modifier state as the symbolic mapping compares it.
enum : uint16_t { MOD_SHIFT = 0x100, MOD_CTRL = 0x200, MOD_ALT = 0x400, MOD_ALTGR = 0x800 };

struct HeldKey {
    bool down;
    char32_t character;  // what the press produced
    uint16_t level;      // the modifier state it was produced with
    // A tap: the key went up before the machine read its row. It stays down until the machine
    // has read the row and, from that read on, for the time a ROM takes to debounce it.
    uint8_t unread_rows;   // the rows it stands in while the machine has not read one of them
    bool release_pending;  // released, but not yet let go of
    uint64_t seen_at;      // T-state count of the read that first saw it
};

std::array<HeldKey, KEY_COUNT> held;
// Keys pressed and not yet read, and keys whose release waits: while there are none, a read
// costs no more than without taps.
int waiting_keys;
int32_t keyboard_mapping;
// The symbolic mapping's emulated SHIFT: set when the last key matched is a shifted character
// on the machine, reported once by the next read of row 7.
int32_t next_shift_state;

// The matrix as each mapping sees the held keys, recomputed whenever they change, so that a
// read (the ROM scans the matrix constantly) costs an index.
std::array<uint8_t, 8> positional_rows;
bool alt_down;
std::array<uint8_t, 8> symbolic_rows;
std::array<int8_t, 8> symbolic_latch;  // the SHIFT latch a read of the row leaves; -1: none

struct MatrixKey {
    HostKey key;
    uint8_t row, bit;
};

// The positional mapping: the machine key at the same place on a US layout. The machine's ':'
// sits where the PC has its apostrophe and '@' where it has '['.
constexpr MatrixKey positional_keys[] = {
    {LeftBracket, 0, 0}, {A, 0, 1}, {B, 0, 2}, {C, 0, 3}, {D, 0, 4}, {E, 0, 5}, {F, 0, 6},
    {G, 0, 7}, {H, 1, 0}, {I, 1, 1}, {J, 1, 2}, {K, 1, 3}, {L, 1, 4}, {M, 1, 5}, {N, 1, 6},
    {O, 1, 7}, {P, 2, 0}, {Q, 2, 1}, {R, 2, 2}, {S, 2, 3}, {T, 2, 4}, {U, 2, 5}, {V, 2, 6},
    {W, 2, 7}, {X, 3, 0}, {Y, 3, 1}, {Z, 3, 2},
    {Digit0, 4, 0}, {Digit1, 4, 1}, {Digit2, 4, 2}, {Digit3, 4, 3}, {Digit4, 4, 4},
    {Digit5, 4, 5}, {Digit6, 4, 6}, {Digit7, 4, 7}, {Digit8, 5, 0}, {Digit9, 5, 1},
    {Apostrophe, 5, 2}, {Semicolon, 5, 3}, {Comma, 5, 4}, {Minus, 5, 5}, {Period, 5, 6},
    {Slash, 5, 7},
    {Return, 6, 0}, {KeypadEnter, 6, 0}, {Home, 6, 1}, {Tab, 6, 2}, {Up, 6, 3}, {Down, 6, 4},
    {Left, 6, 5}, {Backspace, 6, 5}, {Right, 6, 6}, {Space, 6, 7},
    {LeftShift, 7, 0}, {RightShift, 7, 0},
};

// The symbolic mapping of rows 0-5: the character of every key, unshifted and with SHIFT.
// 0 marks a position without a key (and the shifted 0, which has no character).
constexpr char kb_symbolic[2][48] = {
    {'@', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
     'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', 0,   0,   0,   0,   0,
     '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', ',', '-', '.', '/'},
    {'`', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
     'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 0,   0,   0,   0,   0,
     0,   '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', '<', '=', '>', '?'},
};

// Rows 6 and 7 of the symbolic mapping go by host key: the key alone is the machine key, with
// host Shift it is the machine key with SHIFT. The Left arrow has no place here: the machine's
// LEFT is Backspace.
constexpr MatrixKey symbolic_keys[] = {
    {Return, 6, 0}, {KeypadEnter, 6, 0}, {Home, 6, 1}, {Tab, 6, 2}, {Up, 6, 3},
    {Down, 6, 4},   {Backspace, 6, 5},   {Right, 6, 6}, {Space, 6, 7},
};

// For every ASCII character: its matrix position (row * 8 + bit), plus 64 when it is a shifted
// character on the machine; -1 for characters the machine's keyboard does not have.
constexpr std::array<int8_t, 128> symbolic_position = [] {
    std::array<int8_t, 128> table{};
    table.fill(-1);
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 48; ++k)
            if (kb_symbolic[half][k])
                table[static_cast<unsigned char>(kb_symbolic[half][k])] =
                    static_cast<int8_t>(k + 64 * half);
    return table;
}();

// Linux input event codes (linux/input-event-codes.h) of the keys above.
struct EvdevKey {
    uint8_t code;
    HostKey key;
};
constexpr EvdevKey evdev_codes[] = {
    {1, Escape},      {2, Digit1},       {3, Digit2},       {4, Digit3},       {5, Digit4},
    {6, Digit5},      {7, Digit6},       {8, Digit7},       {9, Digit8},       {10, Digit9},
    {11, Digit0},     {12, Minus},       {13, Equal},       {14, Backspace},   {15, Tab},
    {16, Q},          {17, W},           {18, E},           {19, R},           {20, T},
    {21, Y},          {22, U},           {23, I},           {24, O},           {25, P},
    {26, LeftBracket}, {27, RightBracket}, {28, Return},    {29, LeftCtrl},    {30, A},
    {31, S},          {32, D},           {33, F},           {34, G},           {35, H},
    {36, J},          {37, K},           {38, L},           {39, Semicolon},   {40, Apostrophe},
    {41, Grave},      {42, LeftShift},   {43, Backslash},   {44, Z},           {45, X},
    {46, C},          {47, V},           {48, B},           {49, N},           {50, M},
    {51, Comma},      {52, Period},      {53, Slash},       {54, RightShift},  {55, KeypadMultiply},
    {56, LeftAlt},    {57, Space},       {58, CapsLock},    {59, F1},          {60, F2},
    {61, F3},         {62, F4},          {63, F5},          {64, F6},          {65, F7},
    {66, F8},         {67, F9},          {68, F10},         {69, NumLock},     {70, ScrollLock},
    {71, Keypad7},    {72, Keypad8},     {73, Keypad9},     {74, KeypadSubtract}, {75, Keypad4},
    {76, Keypad5},    {77, Keypad6},     {78, KeypadAdd},   {79, Keypad1},     {80, Keypad2},
    {81, Keypad3},    {82, Keypad0},     {83, KeypadDecimal}, {86, IntlBackslash}, {87, F11},
    {88, F12},        {89, IntlRo},      {96, KeypadEnter}, {97, RightCtrl},   {98, KeypadDivide},
    {99, PrintScreen}, {100, RightAlt},  {102, Home},       {103, Up},         {104, PageUp},
    {105, Left},      {106, Right},      {107, End},        {108, Down},       {109, PageDown},
    {110, Insert},    {111, Delete},     {119, Pause},      {121, KeypadComma}, {124, IntlYen},
    {125, LeftMeta},  {126, RightMeta},  {127, Menu},
};

constexpr std::array<HostKey, 128> evdev_keys = [] {
    std::array<HostKey, 128> table{};
    for (const EvdevKey& k : evdev_codes)
        table[k.code] = k.key;
    return table;
}();

bool is_down(HostKey key) { return held[static_cast<int>(key)].down; }

bool is_modifier(HostKey key)
{
    switch (key) {
    case LeftShift: case RightShift: case LeftCtrl: case RightCtrl: case LeftAlt: case RightAlt:
    case AltGr: case LeftMeta: case RightMeta:
        return true;
    default:
        return false;
    }
}

// The rows a key stands in, in either mapping (the mapping may change while it is down).
uint8_t rows_of(HostKey key, char32_t character)
{
    uint8_t rows = 0;
    for (const MatrixKey& k : positional_keys)
        if (k.key == key)
            rows |= static_cast<uint8_t>(1 << k.row);
    for (const MatrixKey& k : symbolic_keys)
        if (k.key == key)
            rows |= static_cast<uint8_t>(1 << k.row);
    if (character < 128 && symbolic_position[character] >= 0)
        rows |= static_cast<uint8_t>(1 << ((symbolic_position[character] & 63) / 8));
    return rows;
}

// The modifier state now: Ctrl alone counts as nothing, so Ctrl+A reads like A.
uint16_t modifier_level()
{
    uint16_t level = 0;
    if (is_down(LeftShift) || is_down(RightShift))
        level |= MOD_SHIFT;
    if (is_down(LeftCtrl) || is_down(RightCtrl))
        level |= MOD_CTRL;
    if (is_down(LeftAlt) || is_down(RightAlt))
        level |= MOD_ALT;
    if (is_down(AltGr))
        level |= MOD_ALTGR;
    if ((level & (MOD_SHIFT | MOD_CTRL | MOD_ALT)) == MOD_CTRL)
        level &= ~MOD_CTRL;
    return level;
}

// With Ctrl held a host may report the control code of a letter: it stands for the letter.
char32_t without_ctrl(char32_t c)
{
    bool ctrl = is_down(LeftCtrl) || is_down(RightCtrl);
    return ctrl && c >= 1 && c <= 26 ? c + 'a' - 1 : c;
}

void compute_positional()
{
    positional_rows.fill(0);
    for (const MatrixKey& k : positional_keys)
        if (is_down(k.key))
            positional_rows[k.row] |= static_cast<uint8_t>(1 << k.bit);
    alt_down = is_down(LeftAlt) || is_down(RightAlt) || is_down(AltGr);
}

void compute_symbolic()
{
    std::array<uint8_t, 8> plain{}, shifted{};
    uint16_t level = modifier_level();

    // A character counts while the modifiers that produced it are still held. With Alt, or
    // with Ctrl and Shift together, a host key produces no machine character at all. A tap that
    // waits for its release keeps the character it was pressed with.
    for (const HeldKey& k : held) {
        if (!k.down || k.character >= 128)
            continue;
        const uint16_t counted = k.release_pending ? k.level : level;
        if (k.level != counted || (counted & (MOD_CTRL | MOD_ALT)))
            continue;
        int position = symbolic_position[k.character];
        if (position < 0)
            continue;
        auto& half = position >= 64 ? shifted : plain;
        half[(position & 63) / 8] |= static_cast<uint8_t>(1 << (position & 7));
    }
    if (level == 0 || level == MOD_SHIFT) {
        auto& half = level == 0 ? plain : shifted;
        for (const MatrixKey& k : symbolic_keys)
            if (is_down(k.key))
                half[k.row] |= static_cast<uint8_t>(1 << k.bit);
    }

    // Within a row the highest key down decides the latch, as a scan from bit 0 to bit 7
    // leaves it; an unshifted match of a key wins over a shifted one.
    for (int row = 0; row < 8; ++row) {
        uint8_t keys = plain[row] | shifted[row];
        symbolic_rows[row] = keys;
        symbolic_latch[row] = -1;
        for (int bit = 7; bit >= 0 && keys; --bit)
            if (keys & (1 << bit)) {
                symbolic_latch[row] = (plain[row] & (1 << bit)) ? 0 : 1;
                break;
            }
    }
}

void held_keys_changed()
{
    compute_positional();
    compute_symbolic();
}

// Hold time of a tap from the read that first saw it: longer than a ROM's key debounce.
uint64_t tap_hold_states() { return z80_state.clock_hz / 100; }  // 10 ms

// Before the machine reads `row`: keys in that row are seen from now on; taps seen long enough
// ago go up, and once no tap waits, the modifiers that waited with them. Kept out of line, as
// read_symbolic: keyboard_read's common path is then a few instructions without a frame.
[[gnu::noinline]] void let_go_of_seen_taps(int row)
{
    const uint64_t now = z80_state.t_states;
    bool changed = false;
    bool taps_wait = false;
    for (int n = 0; n < KEY_COUNT; ++n) {
        HeldKey& k = held[n];
        if (is_modifier(static_cast<HostKey>(n)))
            continue;
        if (k.unread_rows & (1 << row)) {  // this read is the first to see it
            k.unread_rows = 0;
            k.seen_at = now;
            if (!k.release_pending)
                --waiting_keys;
        } else if (k.release_pending && !k.unread_rows &&
                   now - k.seen_at >= tap_hold_states()) {
            k.release_pending = false;
            k.down = false;
            --waiting_keys;
            changed = true;
        }
        taps_wait = taps_wait || k.unread_rows || k.release_pending;
    }
    if (!taps_wait)
        for (int n = 0; n < KEY_COUNT; ++n)
            if (held[n].release_pending) {
                held[n].release_pending = false;
                held[n].down = false;
                --waiting_keys;
                changed = true;
            }
    if (changed)
        held_keys_changed();
}

[[gnu::noinline]] uint8_t read_symbolic(int row)
{
    if (row == 7) {
        uint8_t shift = next_shift_state ? 1 : 0;
        next_shift_state = 0;
        return shift;
    }
    if (symbolic_latch[row] >= 0)
        next_shift_state = symbolic_latch[row];
    return symbolic_rows[row];
}

}  // namespace

HostKey keyboard_key_from_evdev(unsigned code)
{
    return code < evdev_keys.size() ? evdev_keys[code] : None;
}

void keyboard_host_key_event(HostKey key, char32_t character, bool down)
{
    if (key == None || key >= HostKey::Count)
        return;
    HeldKey& k = held[static_cast<int>(key)];
    if (k.unread_rows || k.release_pending)
        --waiting_keys;
    if (down) {
        k.down = true;
        k.level = modifier_level();
        k.character = without_ctrl(character);
        // Keys pressed with Alt are commands of the host, not taps for the machine.
        k.unread_rows = is_modifier(key) || (k.level & MOD_ALT) ? 0 : rows_of(key, k.character);
        k.release_pending = false;
    } else {
        // A tap the machine has not seen yet stays down; so does a modifier while a tap that
        // it modified waits.
        k.release_pending = k.down && (k.unread_rows || (is_modifier(key) && waiting_keys));
        k.down = k.release_pending;
    }
    if (k.unread_rows || k.release_pending)
        ++waiting_keys;
    held_keys_changed();
}

uint8_t keyboard_read(uint8_t row_mask)
{
    if (row_mask == 0)
        return 0;
    int row = std::countr_zero(row_mask);
    if (waiting_keys)
        let_go_of_seen_taps(row);
    if (keyboard_mapping == KEYBOARD_SYMBOLIC)
        return read_symbolic(row);
    return alt_down ? 0 : positional_rows[row];
}

bool keyboard_untouched()
{
    return waiting_keys == 0 && next_shift_state == 0 &&
           std::none_of(held.begin(), held.end(), [](const HeldKey& k) { return k.down; });
}

void keyboard_change_mapping(int mapping) { keyboard_mapping = mapping; }

void keyboard_reset()
{
    held = {};
    waiting_keys = 0;
    next_shift_state = 0;
    held_keys_changed();
}

void keyboard_init() { keyboard_reset(); }
