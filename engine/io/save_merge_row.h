#pragma once
// A row a process added to a table of a save file since it last read or wrote the file.

#include <cstdint>
#include <string>
#include <vector>

struct SaveMergeRow {
    // Which of the file's tables.
    int32_t table = 0;
    std::string text;
    std::vector<double> numbers;
};
