#pragma once
// CSV files into a new grid of strings: one row per line break (text after the last break is not
// read), the width taken from the first line, quotes grouping fields and doubled quotes giving one.

#include <cstdint>

// The new grid's handle, or -1 for a missing file or a file without a line break. The save area
// is looked in before the bundle. A grid far larger than its text can fill is refused with a
// message.
int32_t load_csv_direct(const char* name);
// The same over a text in memory (cut in place at the line breaks).
int32_t csv_load_text(char* text);
