#include "video/hires.h"

#include <cstring>

LoweBoard lowe;

namespace {

constexpr int CELL_PIXELS = 6;

uint8_t* cell_at_registers() { return lowe.pixels + lowe.y * LOWE_WIDTH + lowe.x * CELL_PIXELS; }

}  // namespace

void hires_lowe_init()
{
    std::memset(&lowe, 0, sizeof lowe);
    lowe.enabled = 1;
}

void hires_lowe_destroy() { lowe.enabled = 0; }

void hires_lowe_write_reg(int port, int value)
{
    switch (port & 3) {
    case 0: {
        uint8_t* cell = cell_at_registers();
        for (int b = 0; b < CELL_PIXELS; ++b)
            cell[b] = (value >> b) & 1 ? 255 : 0;
        break;
    }
    case 1:
        lowe.x = value & 0x3F;
        break;
    case 2:
        lowe.y = value & 0xFF;
        break;
    default:
        lowe.display = value & 1;
        break;
    }
}

int hires_lowe_read_reg(int port)
{
    switch (port & 3) {
    case 0: {
        const uint8_t* cell = cell_at_registers();
        int value = lowe.display * 64;
        for (int b = 0; b < CELL_PIXELS; ++b)
            if (cell[b] == 255)
                value |= 1 << b;
        return value;
    }
    case 1:
        return lowe.x;
    case 2:
        return lowe.y;
    default:
        // The board gives this register no meaning on reads; it answers with the display
        // switch, as it answers the other registers with what was written to them.
        return lowe.display;
    }
}

void hires_lowe_render_x(uint8_t* line, int row)
{
    if (!lowe.enabled || !lowe.display || row < 0 || row >= LOWE_SHOWN_ROWS)
        return;
    const uint8_t* board = lowe.pixels + row * LOWE_WIDTH;
    for (int i = 0; i < LOWE_WIDTH; ++i)
        line[i] ^= board[i];
}
