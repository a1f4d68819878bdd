/*
 * Holds routines and strings by index in g_code and maps byte offsets in a routine to instruction
 * numbers. The map is built on the first prepare and never rebuilt, so instruction_at answers -1
 * until then and later changes to the bytes do not alter it.
 */
#include "engine/code/bytecode_buffer.h"

#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/code_state.h"

VMBuffer::VMBuffer(std::vector<uint8_t> code, int32_t locals, int32_t arguments, std::string name_)
    : bytes(std::move(code)), locals_count(locals), arguments_count(arguments), name(std::move(name_)) {}

VMBuffer::~VMBuffer() {
    breakpoints_forget(this);
}

void VMBuffer::prepare() {
    if (prepared_) return;
    prepared_ = true;
    // One entry per word plus one for the end. An 8-byte instruction followed by a 4-byte one
    // gives 0, -1, 1, 2: the -1 marks the operand word, the final 2 the end.
    index_.assign(bytes.size() / 4 + 1, -1);
    uint32_t offset = 0;
    count_ = 0;
    while (offset + 4 <= bytes.size()) {
        const uint32_t length = uint32_t(bytecode::instruction_length(bytecode::read_word(&bytes[offset])));
        if (bytes.size() - offset < length) break;
        index_[offset / 4] = count_++;
        offset += length;
    }
    // When the walk stopped early at a cut-off instruction, the end is not marked as a start.
    if (offset == bytes.size()) index_[offset / 4] = count_;
}

int32_t VMBuffer::instruction_at(uint32_t offset) const {
    if (!prepared_ || offset % 4 != 0 || offset / 4 >= index_.size()) return -1;
    return index_[offset / 4];
}

void bytecode_routines_set(std::vector<std::unique_ptr<VMBuffer>> routines) {
    g_code.bytecode.routines = std::move(routines);
}

VMBuffer* bytecode_routine(int32_t index) {
    return index >= 0 && size_t(index) < g_code.bytecode.routines.size()
               ? g_code.bytecode.routines[size_t(index)].get()
               : nullptr;
}

int32_t bytecode_routine_count() {
    return int32_t(g_code.bytecode.routines.size());
}

void bytecode_strings_set(std::vector<std::string> strings) {
    g_code.bytecode.strings = std::move(strings);
}

const std::string* bytecode_string(int32_t index) {
    return index >= 0 && size_t(index) < g_code.bytecode.strings.size()
               ? &g_code.bytecode.strings[size_t(index)]
               : nullptr;
}

int32_t bytecode_string_count() {
    return int32_t(g_code.bytecode.strings.size());
}

void bytecode_tables_clear() {
    g_code.bytecode.routines.clear();
    g_code.bytecode.strings.clear();
}
