#pragma once
// A row a process added to a table of a save file since it last read or wrote the file, and a
// value it set by spending from a count of a file of values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SaveMergeRow {
    // Which of the file's tables.
    int32_t table = 0;
    std::string text;
    std::vector<double> numbers;
    // What tells the row from an equal one made elsewhere (save_merge_new_mark).
    std::string mark;
};

// A value set by spending an amount of a count (a purchase): one event, which a merge takes once.
// Given back when the file merged holds the value set already or has too little of the count left.
struct SaveMergeSpend {
    // The indices of the value and the count, as save_merge_value takes them.
    size_t value = 0;
    size_t count = 0;
    double amount = 0;
    bool given_back = false;
};
