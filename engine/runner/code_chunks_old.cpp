/*
 * Rewrites routines of the older format to the current opcode numbering and finds out how many
 * local slots they use. Both walks step by instruction_length, so operands are never taken for
 * instruction words. They belong to different moments of loading: remap_code runs once on each
 * routine as it is read, locals_needed only after the variable ids have been patched into the
 * operands.
 */
#include "engine/runner/code_chunks_old.h"

#include <algorithm>

#include "engine/code/bytecode_format.h"

namespace old_bytecode {

namespace {

// The current low 5 bits of each old opcode's low 5 bits.
constexpr uint8_t kOpcodeMap[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
constexpr uint8_t kCompareOpcode = 21;
constexpr int32_t kScopeLocal = -7;

}  // namespace

uint32_t remap_word(uint32_t word) {
    const uint32_t op = word >> 24;
    const uint32_t mapped = kOpcodeMap[op & 0x1F];
    word = (word & 0xE0FFFFFFu) | mapped << 24;
    // Several old opcodes share this one, so their difference moves into bits 15-8: old opcode 17
    // leaves 1 there and 22 leaves 6.
    if (mapped == kCompareOpcode) word = (word & 0xFFFF00FFu) | ((op - 16) & 0xFF) << 8;
    return word;
}

void remap_code(uint8_t* code, size_t length) {
    for (size_t offset = 0; offset + 4 <= length;) {
        const uint32_t word = bytecode::read_word(code + offset);
        // The length is taken from the word as it stood before the rewrite.
        const size_t size = size_t(bytecode::instruction_length(word));
        if (length - offset < size) return;
        bytecode::write_word(code + offset, remap_word(word));
        offset += size;
    }
}

int32_t locals_needed(const uint8_t* code, size_t length, int32_t slot_limit) {
    int32_t needed = 0;
    for (size_t offset = 0; offset + 4 <= length;) {
        const uint32_t word = bytecode::read_word(code + offset);
        const size_t size = size_t(bytecode::instruction_length(word));
        if (length - offset < size) break;
        const uint8_t op = bytecode::opcode(word);
        const int t1 = bytecode::type1(word);
        // Only pushes and pops that name a variable count; of the integer forms just the pop does.
        const bool variable = (op == bytecode::kPush && t1 == bytecode::kVar) ||
                              (op == bytecode::kPop && (t1 == bytecode::kVar || t1 == bytecode::kInt));
        if (size == 8 && variable && bytecode::immediate(word) == kScopeLocal) {
            const uint32_t ref = bytecode::read_word(code + offset + 4);
            // Signed 64-bit, so an id below 100000 turns negative and is passed over. Id 100007 is
            // slot 7 and asks for 8 slots.
            const int64_t slot = int64_t(ref & bytecode::kRefIdMask) - 100000;
            if ((ref & bytecode::kRefImmediateScope) != 0 && (ref & bytecode::kRefInstanceId) == 0 &&
                slot >= 0 && slot < slot_limit)
                needed = std::max(needed, int32_t(slot + 1));
        }
        offset += size;
    }
    return needed;
}

}  // namespace old_bytecode
