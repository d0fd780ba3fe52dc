// The Lowe LE18 high-resolution board on ports ECh-EFh.
#pragma once

void hires_lowe_write_reg(int port, int value);
int hires_lowe_read_reg(int port);
