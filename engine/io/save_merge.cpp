#include "engine/io/save_merge.h"

#include <utility>

#include "engine/io/io_state.h"

double save_merge_value(size_t index) {
    const std::vector<double>& values = g_io.save_merge.values;
    return index < values.size() ? values[index] : 0;
}

void save_merge_note_value(size_t index, double value) {
    std::vector<double>& values = g_io.save_merge.values;
    if (index >= values.size()) values.resize(index + 1, 0);
    values[index] = value;
}

const std::vector<SaveMergeRow>& save_merge_rows() {
    return g_io.save_merge.rows;
}

void save_merge_add_row(SaveMergeRow row) {
    g_io.save_merge.rows.push_back(std::move(row));
}

void save_merge_clear_rows() {
    g_io.save_merge.rows.clear();
}

bool save_merge_replaces() {
    return g_io.save_merge.replace_rows;
}

void save_merge_set_replaces(bool replaces) {
    g_io.save_merge.replace_rows = replaces;
}
