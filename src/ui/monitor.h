// The monitor: a text view that replaces the emulated screen while the processor is stopped.
// Page 0 shows the registers and the disassembly from a chosen address, page 1 a hexadecimal and
// character dump of memory. The keys and the wheel of the main window drive it; single steps and
// the breakpoint are the processor's.
//
// The view is a grid of fixed-pitch character cells; rows and columns are measured anew at
// every redraw from the client area above the status bar, and the scrolling steps use the last
// measurement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern int32_t monitor_page;  // 0 disassembly, 1 memory
extern int32_t local_pc;      // first address of the disassembly page
extern int32_t memdump_pc;    // first address of the memory page

// Redraws the current page (the main window's client area).
void monitor_update();
// Selects page 0 or 1 and redraws.
void monitor_select_page(int page);
// The disassembly page from the processor's program counter.
void debug();
// Scrolls one row, a page of rows, or `count` rows (dir +1 forward, -1 back), then redraws.
void step_dir(int dir);
void step_dir_page(int dir);
void step_dir_rows(int dir, int count);

int monitor_get_current_pc();  // local_pc: where the breakpoint key puts the breakpoint
int monitor_get_rows();        // rows of the last measurement
int monitor_get_cols();        // columns of the last measurement

// --- Composing the page (the view calls these while it paints) -------------------------------

// Takes the measurement of a client area of width x height pixels (above the status bar) with
// character cells of cell_width x cell_height.
void monitor_measure(int width, int height, int cell_width, int cell_height);
// The text rows of the current page for the last measurement. On the disassembly page a line is
// drawn under row 1 (the register lines).
std::vector<std::string> monitor_page_lines();
// Bytes per memory row for `cols` columns: (((cols - 16) / 2) AND F8h) / 2.
int monitor_bytes_per_row(int cols);

// Scrolling without redrawing (the steps of step_dir): F7 runs up to 10001 of them.
void monitor_scroll(int dir, int count);
