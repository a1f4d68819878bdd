#pragma once
// A routine's bytecode: the code bytes with their locals and arguments counts, and the index from
// byte offsets to instruction starts. The routines and the string table of a game data file
// with bytecode are kept here by code index.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VMBuffer {
public:
    VMBuffer(std::vector<uint8_t> code, int32_t locals, int32_t arguments, std::string name = {});
    ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    uint32_t size() const { return uint32_t(bytes.size()); }
    // Builds the offset index once.
    void prepare();
    // The number of the instruction that starts at the offset; -1 when none starts there. The
    // end of the code counts as the start of instruction `instruction_count()`.
    int32_t instruction_at(uint32_t offset) const;
    int32_t instruction_count() const { return count_; }

    std::vector<uint8_t> bytes;
    int32_t locals_count;
    int32_t arguments_count;
    std::string name;
    uint32_t start = 0;  // where execution begins (routines sharing one block of code)

private:
    std::vector<int32_t> index_;
    int32_t count_ = 0;
    bool prepared_ = false;
};

// The routines of the game data file by code index (empty when its code is compiled).
void bytecode_routines_set(std::vector<std::unique_ptr<VMBuffer>> routines);
VMBuffer* bytecode_routine(int32_t index);
int32_t bytecode_routine_count();
// The string table the `push.s` instructions index.
void bytecode_strings_set(std::vector<std::string> strings);
const std::string* bytecode_string(int32_t index);
int32_t bytecode_string_count();
void bytecode_tables_clear();
