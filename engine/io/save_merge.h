#pragma once
// What a save merges with a save file another copy of the game may have written meanwhile: a
// file of values keeps each value as this process last read or wrote it and the values it set by
// spending since, a file of tables the rows this process added since (each row of the tables with
// its mark), or that its own tables replace the file's. A fresh start has none: every value 0, no
// rows, no marks, no spends, nothing to replace.

#include <cstddef>
#include <string>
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

// The mark of the row at a place of the tables in memory; "" for none.
std::string save_merge_mark(size_t place);
void save_merge_set_mark(size_t place, std::string mark);
// A mark for a row this process makes: 16 hexadecimal digits drawn at random, so that an equal row
// another process makes is told from it.
std::string save_merge_new_mark();
// True for a text save_merge_new_mark could have made.
bool save_merge_is_mark(const std::string& text);

std::vector<SaveMergeSpend>& save_merge_spends();
void save_merge_add_spend(SaveMergeSpend spend);
void save_merge_clear_spends();
