#pragma once

#include <cstdint>

// Filled by the read and write paths when an element index is out of range.
struct ArrayIndexError {
    uint8_t flag;
    int32_t row;
    int32_t column;
    int32_t row_count;
    int32_t row_length;
};
ArrayIndexError& array_index_error();
