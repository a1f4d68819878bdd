/*
 * Keeps breakpoints in a table in g_code and swaps instruction words in the routines' code while
 * they are armed. Adding one saves the original word; arming writes the breakpoint word over it,
 * and disarming or removing puts the saved word back. An entry with a null buffer is free.
 */
#include "engine/code/bytecode_breakpoints.h"

#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/code_state.h"

namespace {
constexpr int kUsable = 255;

Breakpoint* find(const VMBuffer* buffer, uint32_t offset) {
    for (int i = 0; i < kUsable; ++i)
        if (g_code.bytecode.breakpoints[i].buffer == buffer && buffer != nullptr &&
            g_code.bytecode.breakpoints[i].offset == offset)
            return &g_code.bytecode.breakpoints[i];
    return nullptr;
}
}  // namespace

bool breakpoint_add(VMBuffer* buffer, uint32_t offset, std::vector<uint8_t> condition) {
    if (buffer == nullptr || find(buffer, offset) != nullptr) return false;
    buffer->prepare();
    // The end of the code also counts as an instruction start, so the size test is needed to
    // refuse it: in a 12-byte routine offset 12 has an index but no word to replace.
    if (buffer->instruction_at(offset) < 0 || offset + 4 > buffer->size()) return false;
    for (int i = 0; i < kUsable; ++i) {
        Breakpoint& b = g_code.bytecode.breakpoints[i];
        if (b.buffer != nullptr) continue;
        b.buffer = buffer;
        b.offset = offset;
        // The word must be saved before the patch below. Since duplicates are refused above, it
        // cannot be another entry's breakpoint word.
        b.saved_word = bytecode::read_word(&buffer->bytes[offset]);
        b.condition = std::move(condition);
        if (g_code.bytecode.breakpoints_armed)
            bytecode::write_word(&buffer->bytes[offset], bytecode::kBreakpointWord);
        return true;
    }
    return false;
}

const Breakpoint* breakpoint_find(const VMBuffer* buffer, uint32_t offset) {
    return find(buffer, offset);
}

void breakpoint_remove(const VMBuffer* buffer, uint32_t offset) {
    if (Breakpoint* b = find(buffer, offset)) {
        if (g_code.bytecode.breakpoints_armed)
            bytecode::write_word(&b->buffer->bytes[b->offset], b->saved_word);
        *b = Breakpoint{};
    }
}

void breakpoints_clear() {
    // Disarm first: once the entries are wiped, the saved words are lost and the code could not be
    // restored.
    breakpoints_disarm();
    for (Breakpoint& b : g_code.bytecode.breakpoints) b = Breakpoint{};
}

void breakpoints_arm() {
    for (Breakpoint& b : g_code.bytecode.breakpoints)
        if (b.buffer != nullptr) bytecode::write_word(&b.buffer->bytes[b.offset], bytecode::kBreakpointWord);
    g_code.bytecode.breakpoints_armed = true;
}

void breakpoints_disarm() {
    for (Breakpoint& b : g_code.bytecode.breakpoints)
        if (b.buffer != nullptr) bytecode::write_word(&b.buffer->bytes[b.offset], b.saved_word);
    g_code.bytecode.breakpoints_armed = false;
}

bool breakpoints_armed() {
    return g_code.bytecode.breakpoints_armed;
}

void breakpoints_forget(const VMBuffer* buffer) {
    // The code is not restored, because the destructor of VMBuffer calls this when its bytes are
    // about to go.
    for (Breakpoint& b : g_code.bytecode.breakpoints)
        if (b.buffer == buffer) b = Breakpoint{};
}
