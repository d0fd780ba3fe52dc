#include "ui/monitor.h"

#include <cstdio>
#include <cstdlib>

#include "bus/memory.h"
#include "ui/screen_view.h"
#include "ui/z80dis.h"
#include "z80/z80.h"

int32_t monitor_page;
int32_t local_pc;
int32_t memdump_pc;

namespace {

int measured_rows;
int measured_cols;

void redraw()
{
    if (ScreenView* view = ui_screen_view())
        view->redraw();
}

// The start of the instruction that ends exactly at `address`: the longest of 5 to 2 bytes that
// does, else one byte back.
int previous_instruction(int address)
{
    char line[DISASM_LINE_SIZE];
    for (int back = 5; back >= 2; --back) {
        uint16_t start = static_cast<uint16_t>(address - back);
        if (disassemble(start, line) == static_cast<uint16_t>(address))
            return start;
    }
    return static_cast<uint16_t>(address - 1);
}

std::string memory_line(int address, int bytes)
{
    char text[16];
    std::snprintf(text, sizeof text, " %04X: ", address & 0xFFFF);
    std::string line = text;
    for (int k = 0; k < bytes; ++k) {
        std::snprintf(text, sizeof text, "%02X ", mem_read(static_cast<uint16_t>(address + k)));
        line += text;
        if (k % 16 == 7 && k + 1 < bytes)
            line += ' ';  // a gap after the 8th, 24th, 40th ... byte
    }
    line += ':';
    for (int k = 0; k < bytes; ++k) {
        uint8_t c = mem_read(static_cast<uint16_t>(address + k));
        line += (c >= 32 && c <= 125) ? static_cast<char>(c) : '.';
    }
    return line;
}

std::vector<std::string> disassembly_lines()
{
    if (local_pc == 0)
        local_pc = cpu_get_pc();
    std::vector<std::string> lines;
    char line[DISASM_LINE_SIZE];
    regdump(line, 0);
    lines.emplace_back(line);
    regdump(line, 1);
    lines.emplace_back(line);
    uint16_t address = static_cast<uint16_t>(local_pc);
    for (int row = 2; row < measured_rows; ++row) {
        address = disassemble(address, line);
        lines.emplace_back(line);
    }
    return lines;
}

std::vector<std::string> memory_lines()
{
    std::vector<std::string> lines;
    const int bytes = monitor_bytes_per_row(measured_cols);
    int address = memdump_pc;
    for (int row = 0; row < measured_rows; ++row) {
        lines.push_back(memory_line(address, bytes > 0 ? bytes : 0));
        address = (address + (bytes > 0 ? bytes : 0)) & 0xFFFF;
    }
    return lines;
}

}  // namespace

int monitor_bytes_per_row(int cols) { return (((cols - 16) / 2) & 0xF8) / 2; }

void monitor_measure(int width, int height, int cell_width, int cell_height)
{
    measured_cols = cell_width > 0 ? width / cell_width : 0;
    measured_rows = cell_height > 0 ? height / cell_height : 0;
}

std::vector<std::string> monitor_page_lines()
{
    return monitor_page == 0 ? disassembly_lines() : memory_lines();
}

void monitor_scroll(int dir, int count)
{
    char line[DISASM_LINE_SIZE];
    for (int k = 0; k < count; ++k) {
        if (monitor_page == 1)
            memdump_pc = (memdump_pc + dir * ((measured_cols - 16) / 4)) & 0xFFFF;
        else if (dir == 1)
            local_pc = disassemble(static_cast<uint16_t>(local_pc), line);
        else
            local_pc = previous_instruction(local_pc);
    }
}

void monitor_update() { redraw(); }

void monitor_select_page(int page)
{
    monitor_page = page;
    redraw();
}

void debug()
{
    local_pc = cpu_get_pc();
    monitor_page = 0;
    redraw();
}

void step_dir(int dir) { step_dir_rows(dir, 1); }

void step_dir_page(int dir) { step_dir_rows(dir, measured_rows); }

void step_dir_rows(int dir, int count)
{
    monitor_scroll(dir, count);
    redraw();
}

int monitor_get_current_pc() { return local_pc; }
int monitor_get_rows() { return measured_rows; }
int monitor_get_cols() { return measured_cols; }
