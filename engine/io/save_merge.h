#pragma once
// What a save merges with a save file another copy of the game may have written meanwhile: a
// file of values keeps each value as this process last read or wrote it, a file of tables the rows
// this process added since, or that its own tables replace the file's. A fresh start has none: every
// value 0, no rows, nothing to replace.

#include <cstddef>
#include <vector>

#include "engine/io/save_merge_row.h"

// The value as last read or written; 0 for one never noted.
double save_merge_value(size_t index);
void save_merge_note_value(size_t index, double value);

const std::vector<SaveMergeRow>& save_merge_rows();
void save_merge_add_row(SaveMergeRow row);
void save_merge_clear_rows();
bool save_merge_replaces();
void save_merge_set_replaces(bool replaces);
