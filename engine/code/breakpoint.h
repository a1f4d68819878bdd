#pragma once

#include <cstdint>
#include <vector>

class VMBuffer;

struct Breakpoint {
    VMBuffer* buffer = nullptr;  // null: free
    uint32_t offset = 0;
    uint32_t saved_word = 0;
    std::vector<uint8_t> condition;  // bytecode of the condition, empty for none
};
