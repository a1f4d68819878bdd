/*
 * Keeps the record a save merge works from in g_io.save_merge: noted values, added rows, row marks
 * and spends. Values and marks are found by index, and their lists grow on writing, while reading
 * past the end gives 0 or an empty text and adds nothing.
 */
#include "engine/io/save_merge.h"

#include <cstdio>
#include <random>
#include <utility>

#include "engine/io/io_state.h"

double save_merge_value(size_t index) {
    const std::vector<double>& values = g_io.save_merge.values;
    return index < values.size() ? values[index] : 0;
}

void save_merge_note_value(size_t index, double value) {
    std::vector<double>& values = g_io.save_merge.values;
    // Noting index 5 in an empty list makes six entries, with 0 to 4 reading as 0, the same as if
    // never noted.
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

std::string save_merge_mark(size_t place) {
    const std::vector<std::string>& marks = g_io.save_merge.marks;
    return place < marks.size() ? marks[place] : std::string();
}

void save_merge_set_mark(size_t place, std::string mark) {
    std::vector<std::string>& marks = g_io.save_merge.marks;
    if (place >= marks.size()) marks.resize(place + 1);
    marks[place] = std::move(mark);
}

std::string save_merge_new_mark() {
    std::random_device source;
    // Two draws fill the upper and lower 32 bits. Padding with zeros keeps the length at 16, which
    // save_merge_is_mark requires: 0x1f becomes "000000000000001f".
    const unsigned long long drawn = (static_cast<unsigned long long>(source()) << 32) ^ source();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", drawn);
    return text;
}

bool save_merge_is_mark(const std::string& text) {
    // Capital digits are refused, as %016llx writes lower case only.
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Hands out the live list, so a caller can change a spend in place, such as its given_back. Adding
// a spend may move the entries, so references to them must not be kept across it.
std::vector<SaveMergeSpend>& save_merge_spends() {
    return g_io.save_merge.spends;
}

void save_merge_add_spend(SaveMergeSpend spend) {
    g_io.save_merge.spends.push_back(spend);
}

void save_merge_clear_spends() {
    g_io.save_merge.spends.clear();
}
