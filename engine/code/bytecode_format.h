#pragma once
// Bytecode words: a 32-bit little-endian instruction word (opcode in bits 31-24, type 2 in bits
// 23-20, type 1 in bits 19-16, a 16-bit immediate below), followed by an operand when opcode bit
// 0x40 is set. Branch forms carry a signed word offset in bits 22-0.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bytecode {

enum Type : uint8_t {
    kDouble = 0,
    kFloat = 1,
    kInt = 2,
    kLong = 3,
    kBool = 4,
    kVar = 5,
    kString = 6,
    kDebugString = 7,
    kDelete = 8,
    kUnsetMark = 9,
    kImmediate = 15,
};

enum Op : uint8_t {
    kPopv = 0x05,
    kConv = 0x07,
    kMul = 0x08,
    kDiv = 0x09,
    kRem = 0x0A,
    kMod = 0x0B,
    kAdd = 0x0C,
    kSub = 0x0D,
    kAnd = 0x0E,
    kOr = 0x0F,
    kXor = 0x10,
    kNeg = 0x11,
    kNot = 0x12,
    kShl = 0x13,
    kShr = 0x14,
    kSet = 0x15,
    kPop = 0x45,
    kPushv = 0x80,
    kPushI = 0x84,
    kDup = 0x86,
    kCallV = 0x99,
    kRet = 0x9C,
    kExit = 0x9D,
    kPopz = 0x9E,
    kPopzOld = 0x9F,  // `popz` as older bytecode numbers it (the listing shows it as "unknown")
    kB = 0xB6,
    kBt = 0xB7,
    kBf = 0xB8,
    kPushEnv = 0xBA,
    kPopEnv = 0xBB,
    kPush = 0xC0,
    kPushL = 0xC1,
    kPushG = 0xC2,
    kPushB = 0xC3,
    kCall = 0xD9,
    kBreak = 0xFF,
};

// Comparisons of `set` (bits 11-8).
enum Compare : uint8_t { kLess = 1, kLessEqual, kEqual, kNotEqual, kGreaterEqual, kGreater };

// Variable reference operand bits.
constexpr uint32_t kRefIdMask = 0x0FFFFFFF;
constexpr uint32_t kRefClearAttribute = 1u << 28;
constexpr uint32_t kRefImmediateScope = 1u << 29;
constexpr uint32_t kRefInstanceId = 1u << 30;
constexpr uint32_t kRefWhole = 1u << 31;

// Scope numbers of the object runtime's scope chains.
constexpr int32_t kScopeGlobalChain = -11;
constexpr int32_t kScopeLocalChain = -12;
constexpr int32_t kScopeArguments = -13;
// `pushenv` bit 23: the block runs with an object value from the stack as self.
constexpr uint32_t kPushEnvValue = 1u << 23;

// The breakpoint word (`break` with immediate 0).
constexpr uint32_t kBreakpointWord = 0xFFFF0000u;

inline uint8_t opcode(uint32_t word) {
    return uint8_t(word >> 24);
}
inline int type1(uint32_t word) {
    return int((word >> 16) & 15);
}
inline int type2(uint32_t word) {
    return int((word >> 20) & 15);
}
inline int16_t immediate(uint32_t word) {
    return int16_t(word & 0xFFFF);
}
// Bits 11-8: the comparison of `set`, the variant of the arithmetic instructions.
inline int variant(uint32_t word) {
    return int((word >> 8) & 15);
}
inline bool has_operand(uint32_t word) {
    return (word & 0x40000000u) != 0;
}
inline bool is_branch_form(uint32_t word) {
    return (word & 0xA0000000u) == 0xA0000000u;
}
inline bool is_single_type_form(uint32_t word) {
    return (word & 0xA0000000u) == 0x80000000u;
}
// Signed offset in words (bits 22-0).
inline int32_t branch_offset(uint32_t word) {
    return int32_t(word << 9) >> 9;
}

// Operand bytes that follow a word of this type when opcode bit 0x40 is set.
int operand_size(int type);
// Bytes of a stack item of the type (16 for values, 0 for the markers).
int stack_size(int type);
// The whole instruction: 4, plus the operand.
inline int instruction_length(uint32_t word) {
    return 4 + (has_operand(word) ? operand_size(type1(word)) : 0);
}
// The listing's name of an opcode, or "unknown".
const char* opcode_name(uint8_t op);
// The listing's suffix of a type (".d", ".v", ...), "" for types without one.
const char* type_suffix(int type);

inline uint32_t read_word(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void write_word(uint8_t* p, uint32_t w) {
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
    p[2] = uint8_t(w >> 16);
    p[3] = uint8_t(w >> 24);
}

// The conversion variants of `conv`.
constexpr uint32_t kConvToBoolean = 0x100;
constexpr uint32_t kConvToNumber = 0x200;

// The comparisons of the object runtime's `set` (bits 11-8).
enum ObjectCompare {
    kCompareLess = 7,
    kCompareGreater,
    kCompareLessEqual,
    kCompareGreaterEqual,
    kCompareIn,
    kCompareEqual,
    kCompareNotEqual,
    kCompareStrictEqual,
    kCompareStrictNotEqual,
};

// Whether the word selects an object-runtime variant (bits 11-8 not 0; for `set` a comparison
// above 6; for `conv` bit 8 or 9).
bool object_variant_selected(uint32_t word);
// Whether the interpreter serves the variant of the instruction word.
bool object_variant_known(uint32_t word);

// What load-time validation checks references against.
struct Limits {
    int32_t strings = 0;            // entries of the string table
    int32_t builtin_variables = 0;  // ids below this are built-in variables
    int32_t instance_slots = 0;     // user variable slots of instances
    int32_t global_slots = 0;       // user variable slots of the global object
    int32_t locals = 0;             // local slots of the routine
    int32_t chain_locals = 0;       // local slots of any routine (a scope chain reaches them)
    int32_t functions = 0;          // built-in function table entries
};

// Checks one routine: every instruction known, complete and one the interpreter serves,
// every branch on an instruction start inside the routine (or at its end), every string,
// variable and function reference inside the tables. "" when sound, else "offset %08x: reason".
std::string validate(const uint8_t* code, size_t size, const Limits& limits);

}  // namespace bytecode
