#pragma once
// Bytecode of the older format (game data below header version 15): its instruction words number
// the opcodes differently and are rewritten to the current numbering at load; its code entries
// carry no local or argument counts.

#include <cstddef>
#include <cstdint>

namespace old_bytecode {

// The current instruction word for an old one: the opcode's low 5 bits renumbered, its top three
// bits kept; the old comparison opcodes become `set` with the comparison in bits 15-8.
uint32_t remap_word(uint32_t word);
// Rewrites every instruction word of an old routine in place (operands are left alone); a last
// instruction whose operand runs past the end is left as it is for validation to refuse.
void remap_code(uint8_t* code, size_t length);
// The local slots an old routine needs: one past the highest local variable slot below
// `slot_limit` it names, since its locals share the numbering of every other variable (a slot at
// or past the limit is left for validation to refuse).
int32_t locals_needed(const uint8_t* code, size_t length, int32_t slot_limit);

}  // namespace old_bytecode
