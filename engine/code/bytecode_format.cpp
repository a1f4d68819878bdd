/*
 * Describes the instruction encoding and checks a routine's code before it is run. validate walks
 * the code twice: the first pass checks the instructions one by one through check_instruction and
 * notes where they start, the second checks that branches land on a noted start. The checkers
 * return null for acceptance or a fixed reason text, which `at` joins with the offset. The two
 * object_variant functions tell whether an instruction asks for an object-runtime form and whether
 * that form is one the format knows.
 */
#include "engine/code/bytecode_format.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bytecode {

// Bytes that follow the instruction word in the code. A variable takes 4 here because the code
// holds a reference to it, not its value; types without an operand give 0.
int operand_size(int type) {
    switch (type) {
        case kDouble:
        case kLong:
            return 8;
        case kFloat:
        case kInt:
        case kBool:
        case kVar:
        case kString:
        case kDebugString:
            return 4;
        default:
            return 0;
    }
}

// Bytes a value takes on the interpreter's stack. It differs from operand_size for variables,
// which occupy 16 bytes as whole values.
int stack_size(int type) {
    switch (type) {
        case kDouble:
        case kLong:
            return 8;
        case kVar:
            return 16;
        case kFloat:
        case kInt:
        case kBool:
        case kString:
            return 4;
        default:
            return 0;
    }
}

const char* opcode_name(uint8_t op) {
    switch (op) {
        case kPopv:
            return "popv";
        case kConv:
            return "conv";
        case kMul:
            return "mul";
        case kDiv:
            return "div";
        case kRem:
            return "rem";
        case kMod:
            return "mod";
        case kAdd:
            return "add";
        case kSub:
            return "sub";
        case kAnd:
            return "and";
        case kOr:
            return "or";
        case kXor:
            return "xor";
        case kNeg:
            return "neg";
        case kNot:
            return "not";
        case kShl:
            return "shl";
        case kShr:
            return "shr";
        case kSet:
            return "set";
        case kPop:
            return "pop";
        case kPushv:
            return "pushv";
        case kPushI:
            return "push.i";
        case kDup:
            return "dup";
        case kCallV:
            return "call";
        case kRet:
            return "ret";
        case kExit:
            return "exit";
        case kPopz:
            return "popz";
        case kB:
            return "b";
        case kBt:
            return "bt";
        case kBf:
            return "bf";
        case kPushEnv:
            return "pushenv";
        case kPopEnv:
            return "popenv";
        case kPush:
            return "push";
        case kPushL:
            return "push.l";
        case kPushG:
            return "push.g";
        case kPushB:
            return "push.b";
        case kCall:
            return "call";
        case kBreak:
            return "break";
        default:
            return "unknown";
    }
}

const char* type_suffix(int type) {
    static const char* const kSuffix[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                            "",   "",   "",   "",   "",   "",   "",   ".e"};
    // The mask keeps the index within the 16 entries whatever the caller passes; codes without a
    // suffix give an empty text.
    return kSuffix[type & 15];
}

namespace {

bool is_value_type(int type) {
    // Relies on the type codes from double to string being consecutive; a type inserted between
    // them would be accepted as a value.
    return type >= kDouble && type <= kString;
}

// A variable reference: the id inside the tables (a local of the scope chain inside the locals of
// some routine, an argument scope a depth and an element).
const char* check_reference(uint32_t word, uint32_t ref, const Limits& limits, bool local_only) {
    const uint32_t id = ref & kRefIdMask;
    // An argument scope names a depth (bits 15-8) and an element (bits 7-0), not a variable.
    if ((ref & kRefImmediateScope) != 0 && (ref & kRefInstanceId) == 0 && immediate(word) == kScopeArguments)
        return id <= 0xFFFF ? nullptr : "argument scope out of range";
    const bool chain =
        (ref & kRefImmediateScope) != 0 && (ref & kRefInstanceId) == 0 && immediate(word) == kScopeLocalChain;
    // Ids fall into three ranges: below 10000 a built-in variable, 10000 to 99999 refused, and
    // from 100000 a slot, so 100003 means slot 3.
    if (id < 10000) {
        if (local_only || chain) return "not a local variable";
        return int64_t(id) < limits.builtin_variables ? nullptr : "built-in variable out of range";
    }
    if (id < 100000) return "variable id out of range";
    const int64_t slot = int64_t(id) - 100000;
    // A scope chain can reach the locals of an enclosing routine, hence the larger of the two
    // local limits. An ordinary reference is compared with the largest of three limits: with 4
    // instance slots, 10 global slots and 2 locals, slot 9 passes and slot 10 does not.
    const int64_t bound = chain ? std::max(limits.locals, limits.chain_locals)
                          : local_only
                              ? limits.locals
                              : std::max({limits.instance_slots, limits.global_slots, limits.locals});
    return slot < bound ? nullptr : "variable slot out of range";
}

// Delete: a member of an object value, a local, or a variable of a scope chain. Unset: a local of
// the running code reached through its scope chain.
const char* check_delete_or_unset(uint32_t word, const uint8_t* operand, const Limits& limits) {
    const uint32_t ref = read_word(operand);
    const int scope = immediate(word);
    const bool immediate_scope =
        type1(word) == kVar && (ref & kRefImmediateScope) != 0 && (ref & kRefInstanceId) == 0;
    if (type2(word) == kUnsetMark) {
        if (!immediate_scope || scope != kScopeLocalChain) return "unset needs a local of the scope chain";
        return check_reference(word, ref, limits, true);
    }
    // The accepted scopes are -7 and the range from -9 down to kScopeArguments; -8 lies between
    // them and is refused.
    if (!immediate_scope || !(scope == -7 || (scope <= -9 && scope >= kScopeArguments)))
        return "delete needs a member or a local";
    // For -7 the slot is held to this routine's locals. For the scope chain, check_reference picks
    // the chain limit even though local_only is set.
    return check_reference(word, ref, limits, scope == -7 || scope == kScopeLocalChain);
}

// `operand` points just past the instruction word and may be the end of the code, so it may be
// read only for forms that carry an operand.
const char* check_instruction(uint32_t word, const uint8_t* operand, const Limits& limits) {
    const uint8_t op = opcode(word);
    const int t1 = type1(word), t2 = type2(word);
    switch (op) {
        case kConv:
            // conv keeps its object form in bits 8 and 9 of the word, so the mask is tested here
            // instead of variant().
            if ((word & 0x300u) != 0 && !object_variant_known(word))
                return "conversion needs the object runtime";
            return is_value_type(t1) && is_value_type(t2) ? nullptr : "bad type";
        case kMul:
        case kDiv:
        case kRem:
        case kMod:
        case kAdd:
        case kSub:
        case kAnd:
        case kOr:
        case kXor:
        case kShl:
        case kShr:
            // Variant 0 is the plain operation and needs no lookup. rem has no known object form,
            // so rem with variant 1 is refused while mod with variant 1 passes.
            if (variant(word) != 0 && !object_variant_known(word)) return "variant needs the object runtime";
            return is_value_type(t1) && is_value_type(t2) ? nullptr : "bad type";
        case kNeg:
        case kNot:
            if (variant(word) != 0 && !object_variant_known(word)) return "variant needs the object runtime";
            return is_value_type(t1) ? nullptr : "bad type";
        case kSet:
            // Values above kGreater select an object comparison and must be in the known range;
            // the rest are plain comparisons, which begin at kLess.
            if (object_variant_selected(word)) {
                if (!object_variant_known(word)) return "bad comparison";
            } else if (variant(word) < kLess) {
                return "bad comparison";
            }
            return is_value_type(t1) && is_value_type(t2) ? nullptr : "bad type";
        case kPopv:
            // The swap form, or a store into the member a key names.
            if (t1 == kImmediate) return nullptr;
            if (t1 != kVar || !(is_value_type(t2) || t2 == kDelete)) return "bad type";
            return immediate(word) == -10 ? nullptr : "bad scope";
        case kPushv:
            if (t1 != kVar) return "bad type";
            return immediate(word) == -10 ? nullptr : "bad scope";
        case kPop:
            if (t1 == kImmediate) return is_value_type(t2) ? nullptr : "bad type";
            if (t1 != kInt && t1 != kVar) return "bad type";
            // Delete and unset are marks in the second type field, not types of a stored value, so
            // they are handled before the value type test.
            if (t2 == kDelete || t2 == kUnsetMark) return check_delete_or_unset(word, operand, limits);
            if (!is_value_type(t2)) return "bad type";
            return check_reference(word, read_word(operand), limits, false);
        case kPushI:
        case kExit:
        case kBreak:
        case kRet:
        case kPopz:
        case kPopzOld:
            return nullptr;
        case kDup:
            return is_value_type(t1) ? nullptr : "bad type";
        case kPush:
            if (t1 == kString)
                return int64_t(read_word(operand)) < limits.strings ? nullptr : "string out of range";
            if (t1 == kVar) return check_reference(word, read_word(operand), limits, false);
            if (t1 == kDebugString) return "debugger strings are not part of game data";
            return t1 == kImmediate || (is_value_type(t1) && has_operand(word)) ? nullptr : "bad type";
        case kPushL:
        case kPushG:
        // The three short pushes imply their scope, so the id is checked against that scope's own
        // limit. With 5 global slots, push.g takes ids 100000 to 100004.
        case kPushB: {
            if (t1 != kVar || !has_operand(word)) return "bad type";
            const uint32_t id = read_word(operand) & kRefIdMask;
            if (op == kPushB)
                return int64_t(id) < limits.builtin_variables ? nullptr : "built-in variable out of range";
            if (op == kPushL) return check_reference(word, read_word(operand), limits, true);
            return id >= 100000 && int64_t(id) - 100000 < limits.global_slots ? nullptr
                                                                              : "global slot out of range";
        }
        case kCall: {
            if (t1 != kInt || !has_operand(word)) return "bad type";
            if (immediate(word) < 0) return "bad argument count";
            const uint32_t id = read_word(operand);
            // The function limit applies to ids below 100000: with 2000 functions 1999 passes and
            // 2000 is refused. Widening the unsigned id keeps the comparison from turning a large
            // id negative.
            if (id < 100000 && int64_t(id) >= limits.functions) return "function out of range";
            return nullptr;
        }
        case kCallV:
            if (t1 != kVar) return "bad type";
            return immediate(word) < 0 ? "bad argument count" : nullptr;
        case kB:
        case kBt:
        case kBf:
        case kPushEnv:
        case kPopEnv:
            // Targets cannot be judged yet, as a forward branch points at code not walked so far;
            // the second pass in validate does it.
            return nullptr;
        default:
            return "unknown instruction";
    }
}

// Gives texts such as "offset 00000010: bad type" for offset 16; a longer text would be cut to fit
// the buffer.
std::string at(size_t offset, const char* reason) {
    char text[96];
    std::snprintf(text, sizeof(text), "offset %08zx: %s", offset, reason);
    return text;
}

}  // namespace

// An empty result means the code was accepted, and code of size 0 is accepted too. The whole-word
// test comes first because the walk reads a full word at each step and `starts` has one flag per
// word.
std::string validate(const uint8_t* code, size_t size, const Limits& limits) {
    if (size % 4 != 0) return at(size, "length is not a whole number of words");
    std::vector<bool> starts(size / 4 + 1, false);
    for (size_t offset = 0; offset < size;) {
        const uint32_t word = read_word(code + offset);
        const size_t length = size_t(instruction_length(word));
        // This must precede check_instruction, which reads the operand. Comparing the bytes left
        // avoids adding a length to the offset.
        if (size - offset < length) return at(offset, "operand runs past the end");
        if (const char* reason = check_instruction(word, code + offset + 4, limits))
            return at(offset, reason);
        starts[offset / 4] = true;
        offset += length;
    }
    starts[size / 4] = true;  // a branch to the end leaves the routine
    for (size_t offset = 0; offset < size;) {
        const uint32_t word = read_word(code + offset);
        const uint8_t op = opcode(word);
        // A popenv with 0xF0 in bits 16 to 23 is the exit form; it has no target, so its offset
        // bits must not be taken as one.
        const bool exit_form = op == kPopEnv && ((word >> 16) & 0xFF) == 0xF0;
        if ((op == kB || op == kBt || op == kBf || op == kPushEnv || op == kPopEnv) && !exit_form) {
            // The branch offset counts words from the branch itself: at offset 8, an offset of 3
            // leads to 20 and -2 to 0. Signed 64-bit arithmetic lets a target before the start
            // show up as negative.
            const int64_t target = int64_t(offset) + 4 * int64_t(branch_offset(word));
            // The range test must come before the lookup in `starts`. A target inside an operand
            // is refused as well, because its flag was never set.
            if (target < 0 || target > int64_t(size) || !starts[size_t(target) / 4])
                return at(offset, "branch target outside the routine");
        }
        offset += size_t(instruction_length(word));
    }
    return {};
}

// Where the object forms begin depends on the opcode: in its two mask bits for conv, above the
// plain comparisons for set, and at any nonzero variant for the others.
bool object_variant_selected(uint32_t word) {
    switch (opcode(word)) {
        case kConv:
            return (word & 0x300u) != 0;
        case kSet:
            return variant(word) > kGreater;
        default:
            return variant(word) != 0;
    }
}

// Meant for words that already select an object form: for the plain variant 0 of an arithmetic
// opcode it returns false, so callers test for that first.
bool object_variant_known(uint32_t word) {
    const int v = variant(word);
    switch (opcode(word)) {
        case kAdd:
            return v == 1 || v == 2;
        case kSub:
        case kMul:
        case kDiv:
        case kMod:
            return v == 1;
        case kNeg:
        case kNot:
            return v == 1 || v == 2;
        case kAnd:
        case kOr:
        case kXor:
        case kShl:
        case kShr:
            // The bitwise and shift opcodes accept any nonzero variant, unlike the arithmetic ones
            // above, which accept particular numbers.
            return v != 0;
        case kSet:
            return v >= kCompareLess && v <= kCompareStrictNotEqual;
        case kConv:
            // The two mask bits can hold three nonzero values; two are known and the remaining one
            // is refused.
            return (word & 0x300u) == kConvToBoolean || (word & 0x300u) == kConvToNumber;
        default:
            return false;
    }
}

}  // namespace bytecode
