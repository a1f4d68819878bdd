/*
 * Computes the results of the arithmetic, bitwise, comparison, negation and conversion
 * instructions on script values. binary and unary dispatch on the opcode; each operand is first
 * reduced to an effective type, taken from the type in the instruction word or, for a variable
 * operand, from the kind the value has at run time. The pair of effective types then selects the
 * computation and the type of the result. Errors go to the caller's ErrorSink and the call answers
 * false, so a caller must check the answer before using the result.
 */
#include "engine/code/bytecode_operators.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/code_state.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/value_conversions.h"
#include "engine/code/value_text.h"

namespace bytecode {

// Releases what the value held before overwriting it. The number is passed by value, so a caller
// may compute it from the same item it is about to replace. Clearing i64 first leaves no stale
// upper half beside the 32-bit number.
void set_int32(ScriptValue& v, int32_t n) {
    value_release(&v);
    v.i64 = 0;
    v.i32 = n;
    v.flags = 0;
    v.kind = VALUE_INT32;
}

void set_int64(ScriptValue& v, int64_t n) {
    value_release(&v);
    v.i64 = n;
    v.flags = 0;
    v.kind = VALUE_INT64;
}

// A boolean is stored as the real 1.0 or 0.0 and differs from a real only in its kind. negate
// relies on this when it flips the sign of either through the same field.
void set_bool(ScriptValue& v, bool b) {
    value_release(&v);
    v.real = b ? 1.0 : 0.0;
    v.flags = 0;
    v.kind = VALUE_BOOL;
}

namespace {

// The type an operand takes part with.
enum Eff { kD, kI, kL, kB, kS, kU, kBad };

// The error texts of one instruction. The side of the operand picks the group; the kind_slot index
// picks the entry within the kind arrays.
struct Texts {
    const char* right_kind[4];  // array, pointer, undefined, any other unusable kind
    const char* left_kind[4];
    // Null where strings are accepted.
    const char* right_string_value;
    // The "plain" texts are for operands the instruction word itself declares as strings, the
    // "value" texts for variable operands that turn out to hold a string.
    const char* right_plain_string;
    const char* left_string_value;
    const char* left_plain_string;
    const char* unsupported;
};

// Builds the four kind texts by joining adjacent literals, in the order kind_slot returns: with
// "DoAdd :1: " entry 1 reads "DoAdd :1: illegal pointer use". In the tables that number the sides,
// 1 is the right operand and 2 the left.
#define KINDS(prefix)                                                                       \
    {                                                                                       \
        prefix "illegal array use", prefix "illegal pointer use", prefix "undefined value", \
            prefix "Malformed variable"                                                     \
    }
#define CANNOT(prefix) prefix "Execution Engine - Cannot operate on string type"

const Texts tAdd = {KINDS("DoAdd :1: "),       KINDS("DoAdd :2: "), nullptr, nullptr, nullptr, nullptr,
                    "DoAdd :: Execution Error"};
const Texts tSub = {KINDS("DoSub :1: "), KINDS("DoSub :2: "), CANNOT("DoSub :: "),      CANNOT("DoSub :: "),
                    CANNOT("DoSub :: "), CANNOT("DoSub :: "), "DoSub:: Execution Error"};
// Written out by hand because these texts carry no prefix and a left array is reported as
// malformed.
const Texts tMul = {
    {"illegal array use", "illegal pointer use", "undefined value", "Variable is malformed"},
    {"Variable is malformed", "illegal pointer use", "undefined value", "Variable is malformed"},
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "DoMul :: Execution Error"};
#define DIVISION(name)                                                                       \
    {                                                                                        \
        KINDS(name " :1: "), KINDS(name " :2: "), CANNOT(name " :1: "), CANNOT(name " :: "), \
            CANNOT(name " :: "), CANNOT(name " :: "), name " :: Execution Error"             \
    }
const Texts tDiv = DIVISION("DoDiv");
const Texts tRem = DIVISION("DoRem");
const Texts tMod = DIVISION("DoMod");
const Texts tAnd = {KINDS("DoAnd :1: "),  KINDS("DoAnd :2: "), CANNOT("DoAnd :1: "),      CANNOT("DoAnd :: "),
                    CANNOT("DoAnd :2: "), CANNOT("DoAnd :: "), "DoAnd :: Execution Error"};
const Texts tOr = {KINDS("DoOr :1: "),  KINDS("DoOr :2: "),  CANNOT("DoOr :1: "),      CANNOT("DoOr :: "),
                   CANNOT("DoOr :2: "), CANNOT("DoOr :2: "), "DoOr :: Execution Error"};
const Texts tXor = {KINDS("DoXor :1: "),       KINDS("DoXor :2: "),  CANNOT("DoXor :1: "),
                    CANNOT("DoXor :1: "),      CANNOT("DoXor :2: "), CANNOT("DoXor :2: "),
                    "DoXor :: Execution Error"};
const Texts tShl = {KINDS("DoShl :: "),        KINDS("DoShl :2: "),  CANNOT("DoShl :: "),
                    CANNOT("DoShl :: "),       CANNOT("DoShl :2: "), CANNOT("DoShl :2: "),
                    "DoShl :: Execution Error"};
const Texts tShr = {KINDS("DoShr :1: "),       KINDS("DoShr :2: "),  CANNOT("DoShr :1: "),
                    CANNOT("DoShr :1: "),      CANNOT("DoShr :2: "), CANNOT("DoShr :2: "),
                    "DoShr :: Execution Error"};
// The unary instructions report their operand as the right one, so the left texts stay empty here
// and in tNot.
const Texts tNeg = {
    KINDS("DoNeg :1: "), {}, CANNOT("DoNeg :1: "), CANNOT("DoNeg :: "), nullptr, nullptr, nullptr};
const Texts tNot = {{"DoNot :: illegal array use", "DoNot :: Malformed variable",
                     "DoNot :: Malformed variable", "DoNot :: Malformed variable"},
                    {},
                    CANNOT("DoNot :: "),
                    CANNOT("DoNot :: "),
                    nullptr,
                    nullptr,
                    nullptr};

// `set` has no table: binary sends it to compare before asking for one. Null makes binary report a
// plain execution error.
const Texts* texts_of(uint8_t op) {
    switch (op) {
        case kAdd:
            return &tAdd;
        case kSub:
            return &tSub;
        case kMul:
            return &tMul;
        case kDiv:
            return &tDiv;
        case kRem:
            return &tRem;
        case kMod:
            return &tMod;
        case kAnd:
            return &tAnd;
        case kOr:
            return &tOr;
        case kXor:
            return &tXor;
        case kShl:
            return &tShl;
        case kShr:
            return &tShr;
        case kNeg:
            return &tNeg;
        case kNot:
            return &tNot;
        default:
            return nullptr;
    }
}

// The returned index must match the order of the entries in the kind arrays of Texts.
int kind_slot(uint32_t kind) {
    switch (kind) {
        case VALUE_ARRAY:
            return 0;
        case VALUE_PTR:
            return 1;
        case VALUE_UNDEFINED:
            return 2;
        default:
            return 3;
    }
}

// The effective type of an operand, or kBad with the error raised. `strings` says whether the
// instruction takes strings.
Eff effective(int declared, const ScriptValue& v, const Texts& t, bool right, bool strings, ErrorSink error) {
    // A concrete declared type decides without a look at the value. The other types, kVar among
    // them, leave the switch and go by the runtime kind.
    switch (declared) {
        case kDouble:
        case kFloat:
            return kD;
        case kInt:
        case kImmediate:
            return kI;
        case kLong:
            return kL;
        case kBool:
            return kB;
        case kString:
            if (strings) return kS;
            error(right ? t.right_plain_string : t.left_plain_string);
            return kBad;
        default:
            break;
    }
    const uint32_t kind = v.kind_of();
    switch (kind) {
        case VALUE_REAL:
        // A boolean held in a variable counts as a real, while a declared kBool operand keeps the
        // type kB. The two therefore take different paths in arithmetic, bitwise and complement.
        case VALUE_BOOL:
            return kD;
        case VALUE_INT32:
            return kI;
        case VALUE_INT64:
            return kL;
        case VALUE_STRING:
            if (strings) return kS;
            // A null text here falls through to the general kind message below.
            if (const char* text = right ? t.right_string_value : t.left_string_value) {
                error(text);
                return kBad;
            }
            break;
        default:
            break;
    }
    error((right ? t.right_kind : t.left_kind)[kind_slot(kind)]);
    return kBad;
}

// Converts a pinned copy, so the caller's operand can stay const. The unpin has to balance the
// pin.
double as_real(const ScriptValue& v) {
    ScriptValue copy;
    value_pin(&copy, &v);
    const double x = value_to_real(&copy);
    value_unpin(&copy);
    return x;
}
// Reads the operand as the effective type asks. A value whose kind already matches is read
// directly, which keeps 64-bit integers exact: going through a double would round those beyond
// 2^53. Otherwise the number is converted to a real and truncated, to 32 bits for kI.
int64_t as_int64(const ScriptValue& v, Eff e) {
    if (e == kI) return v.kind_of() == VALUE_INT32 ? v.i32 : real_truncate_int32(as_real(v));
    if (e == kL) return v.kind_of() == VALUE_INT64 ? v.i64 : real_truncate_int64(as_real(v));
    if (e == kB) return as_real(v) != 0.0 ? 1 : 0;
    return real_truncate_int64(as_real(v));
}
// Keeps the low 32 bits, so a 64-bit 4294967301 becomes 5.
int32_t as_int32(const ScriptValue& v, Eff e) {
    return int32_t(uint32_t(uint64_t(as_int64(v, e))));
}
const SharedText* text_of(const ScriptValue& v) {
    return v.kind_of() == VALUE_STRING ? v.text : nullptr;
}

void set_real(ScriptValue& v, double x) {
    value_set_real(&v, x);
}

// The text is a separate string, so releasing the old value cannot take away the characters about
// to be stored.
void set_text(ScriptValue& v, const std::string& text) {
    value_release(&v);
    value_set_undefined(&v);
    text_create(&v, text.c_str());
}

// Wrapping arithmetic without undefined behaviour.
int32_t wrap32(int64_t x) {
    // Going through unsigned types keeps the low 32 bits: 2147483647 + 1 comes out as -2147483648.
    return int32_t(uint32_t(uint64_t(x)));
}
int64_t add64(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) + uint64_t(b));
}
int64_t sub64(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) - uint64_t(b));
}
int64_t mul64(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) * uint64_t(b));
}
// Dividing the smallest 64-bit integer by -1 overflows, which is undefined in C++, so -1 is
// handled as a wrapping negation. Zero must be ruled out by the caller.
int64_t div64(int64_t a, int64_t b) {
    return b == -1 ? sub64(0, a) : a / b;
}
// The remainder by -1 is zero for every dividend; answering it directly avoids the same overflow
// as in div64. The caller rules out zero here too.
int64_t rem64(int64_t a, int64_t b) {
    return b == -1 ? 0 : a % b;
}

// Longest text repetition: a larger product is refused rather than exhausting memory.
constexpr int64_t kMaxRepeatBytes = int64_t(1) << 26;

// Tries the string forms first, then reals, then two 32-bit integers, and leaves pairs with a
// 64-bit integer for the end. Each path finishes reading the operands before it writes out, so out
// may be one of them, and a failure leaves it unwritten.
bool arithmetic(uint8_t op, Eff a, Eff b, const ScriptValue& left, const ScriptValue& right, ScriptValue& out,
                const Texts& t, ErrorSink error) {
    const bool any_d = a == kD || b == kD;
    // A declared boolean is not a number here, so combining one with anything ends in the
    // unsupported error.
    const bool numbers = (a == kD || a == kI || a == kL) && (b == kD || b == kI || b == kL);
    if (op == kAdd && a == kS && b == kS) {
        const SharedText* l = text_of(left);
        const SharedText* r = text_of(right);
        std::string joined = l != nullptr && l->text != nullptr ? l->text : "";
        joined += r != nullptr && r->text != nullptr ? r->text : "";
        set_text(out, joined);
        return true;
    }
    // Repetition needs the count on the left and the string on the right; the reverse order ends
    // in the unsupported error, as does a 64-bit integer count. The count is truncated, so 2.9
    // gives two copies, and a count below 1 gives an empty text.
    if (op == kMul && (a == kD || a == kI) && b == kS) {
        const int64_t count = real_truncate_int64(std::trunc(as_real(left)));
        const SharedText* r = text_of(right);
        const std::string unit = r != nullptr && r->text != nullptr ? r->text : "";
        if (count < 1) {
            set_text(out, "");
            return true;
        }
        // Dividing the limit instead of multiplying the sizes keeps the test itself from
        // overflowing. A 3-byte text may be repeated 67108864 / 3 = 22369621 times.
        if (!unit.empty() && count > kMaxRepeatBytes / int64_t(unit.size())) {
            error("DoMul :: string repetition too long");
            return false;
        }
        std::string repeated;
        repeated.reserve(size_t(count) * unit.size());
        for (int64_t i = 0; i < count; ++i) repeated += unit;
        set_text(out, repeated);
        return true;
    }
    if (!numbers) {
        error(t.unsupported);
        return false;
    }
    if (any_d) {
        const double x = as_real(left), y = as_real(right);
        switch (op) {
            case kAdd:
                set_real(out, x + y);
                return true;
            case kSub:
                set_real(out, x - y);
                return true;
            case kMul:
                set_real(out, x * y);
                return true;
            // There is no zero check for real division: with IEEE doubles, 1.0 / 0.0 gives
            // infinity, whereas two integers raise an error.
            case kDiv:
                set_real(out, x / y);
                return true;
            case kMod:
                // A divisor this close to zero counts as zero. Otherwise fmod gives the result the
                // sign of the dividend: -7.0 by 3.0 leaves -1.0.
                if (std::fabs(y) < 1e-10) {
                    error("DoMod :: Divide by zero");
                    return false;
                }
                set_real(out, std::fmod(x, y));
                return true;
            // Yields a whole quotient, not a remainder: 7.9 by 2.5 becomes 7 / 2 = 3, stored as
            // the real 3.0.
            case kRem: {
                // The quotient of the truncated operands; (d,l) stays 64-bit.
                const int64_t xl =
                    a == kI   ? int64_t(left.kind_of() == VALUE_INT32 ? left.i32 : real_truncate_int32(x))
                    : a == kL ? as_int64(left, kL)
                              : real_truncate_int64(x);
                const int64_t yl = b == kD
                                       ? (a == kI ? int64_t(real_truncate_int32(y)) : real_truncate_int64(y))
                                       : as_int64(right, b);
                // The test follows the truncation, so a divisor of 0.5 also counts as zero.
                if (yl == 0) {
                    error("DoRem :: Divide by zero");
                    return false;
                }
                if (b == kL)
                    set_int64(out, div64(xl, yl));
                else
                    set_real(out, double(div64(xl, yl)));
                return true;
            }
            default:
                break;
        }
    }
    if (a == kI && b == kI) {
        // Sums, differences and products of two 32-bit integers are formed in 64 bits, where they
        // cannot overflow, and then wrapped to 32.
        const int32_t x = as_int32(left, kI), y = as_int32(right, kI);
        switch (op) {
            case kAdd:
                set_int32(out, wrap32(int64_t(x) + y));
                return true;
            case kSub:
                set_int32(out, wrap32(int64_t(x) - y));
                return true;
            case kMul:
                set_int32(out, wrap32(int64_t(x) * y));
                return true;
            default:
                break;
        }
        if (y == 0) {
            error(op == kDiv   ? "DoDiv :: Divide by zero"
                  : op == kRem ? "DoRem :: Divide by zero"
                               : "DoMod :: Divide by zero");
            return false;
        }
        // kDiv and kRem both give the quotient truncated toward zero, so -7 by 2 is -3; kMod gives
        // the remainder, here -1. The 64-bit helpers also cover -2147483648 by -1, whose quotient
        // wraps back to -2147483648.
        set_int32(out, op == kMod ? wrap32(rem64(x, y)) : wrap32(div64(x, y)));
        return true;
    }
    // At least one side is a 64-bit integer and neither is a real, so the result is 64-bit as
    // well. An int32 operand is widened first.
    const int64_t x = as_int64(left, a), y = as_int64(right, b);
    switch (op) {
        case kAdd:
            set_int64(out, add64(x, y));
            return true;
        case kSub:
            set_int64(out, sub64(x, y));
            return true;
        case kMul:
            set_int64(out, mul64(x, y));
            return true;
        default:
            break;
    }
    if (y == 0) {
        error(op == kDiv   ? "DoDiv :: Divide by zero"
              : op == kRem ? "DoRem :: Divide by zero"
                           : "DoMod :: Divide by zero");
        return false;
    }
    set_int64(out, op == kMod ? rem64(x, y) : div64(x, y));
    return true;
}

// Handles two declared booleans first, then shifts, then the bit operations by operand types. As
// in arithmetic, the operands are read before out is written.
bool bitwise(uint8_t op, uint32_t word, Eff a, Eff b, const ScriptValue& left, const ScriptValue& right,
             ScriptValue& out, const Texts& t, ErrorSink error) {
    const bool a_num = a == kD || a == kI || a == kL, b_num = b == kD || b == kI || b == kL;
    // Two declared booleans combine logically and the result stays a boolean. Shifts are excluded
    // and fall to the unsupported error.
    if (a == kB && b == kB && (op == kAnd || op == kOr || op == kXor)) {
        const bool x = as_int32(left, kB) != 0, y = as_int32(right, kB) != 0;
        set_bool(out, op == kAnd ? (x && y) : op == kOr ? (x || y) : (x != y));
        return true;
    }
    // Besides two numbers, `and` and `or` accept a declared boolean paired with a real. A boolean
    // paired with an integer is refused, and `xor` accepts no such mix.
    const bool bool_mix = (op == kAnd || op == kOr) && ((a == kD && b == kB) || (a == kB && b == kD));
    if (!(a_num && b_num) && !bool_mix) {
        error(t.unsupported);
        return false;
    }
    if (op == kShl || op == kShr) {
        const int64_t count64 = b == kD ? real_truncate_int64(as_real(right)) : int64_t(as_int32(right, b));
        const uint32_t count = uint32_t(uint64_t(count64));
        const bool unsigned_form = op == kShr && (word & 0x8000u) != 0;
        if (a == kI && (b == kI || b == kD)) {
            const int32_t x = as_int32(left, kI);
            // The count is taken modulo 32, so shifting by 33 moves the bits by one place. It also
            // keeps the shift below the width, beyond which C++ leaves the result undefined.
            const uint32_t c = count & 31;
            uint32_t r = op == kShl ? uint32_t(x) << c : uint32_t(x >> c);
            if (unsigned_form) r &= 0x7FFFFFFFu;
            // The count's type decides the type of the result: an integer count gives an int32, a
            // real count gives a real.
            if (b == kI)
                set_int32(out, int32_t(r));
            else
                set_real(out, op == kShl ? double(int32_t(r)) : double(r));
            return true;
        }
        const int64_t x = as_int64(left, a);
        // Only the low 8 bits of the count matter, so 256 shifts by nothing. Counts from 64 to 255
        // need their own answer, since C++ does not define such shifts: left gives 0, right gives
        // copies of the sign.
        const uint32_t c = count & 0xFF;
        uint64_t r;
        if (op == kShl)
            r = c >= 64 ? 0 : uint64_t(x) << c;
        else
            r = uint64_t(c >= 64 ? (x < 0 ? -1 : 0) : x >> c);
        if (unsigned_form) r &= 0x7FFFFFFFFFFFFFFFull;
        // An int32 shifted by a 64-bit count also ends up here and gives a 64-bit integer.
        if (a == kD || (a == kL && b == kD))
            set_real(out, op == kShl ? double(int64_t(r)) : double(r));
        else
            set_int64(out, int64_t(r));
        return true;
    }
    if (a == kI && b == kI) {
        const int32_t x = as_int32(left, kI), y = as_int32(right, kI);
        set_int32(out, op == kAnd ? (x & y) : op == kOr ? (x | y) : (x ^ y));
        return true;
    }
    // With a real involved, both sides are truncated to 64-bit integers and the result goes back
    // to a real: 6.9 `and` 3 is 6 & 3 = 2, stored as 2.0.
    if (a == kD || b == kD) {
        int64_t x = as_int64(left, a), y = as_int64(right, b);
        // For `or` a declared boolean contributes 1 only when its real is exactly 1.0, where
        // as_int64 takes any nonzero number as 1.
        if (op == kOr && a == kB) x = as_real(left) == 1.0 ? 1 : 0;
        if (op == kOr && b == kB) y = as_real(right) == 1.0 ? 1 : 0;
        set_real(out, double(op == kAnd ? (x & y) : op == kOr ? (x | y) : (x ^ y)));
        return true;
    }
    const int64_t x = as_int64(left, a), y = as_int64(right, b);
    set_int64(out, op == kAnd ? (x & y) : op == kOr ? (x | y) : (x ^ y));
    return true;
}

// Comparison accepts more than arithmetic does: strings, undefined values and references all get a
// type, and only a variable operand of an unlisted kind raises an error. A declared type without a
// case of its own is treated as a 32-bit integer.
Eff set_effective(int declared, const ScriptValue& v, bool right, ErrorSink error) {
    if (declared != kVar) {
        switch (declared) {
            case kDouble:
            case kFloat:
                return kD;
            case kInt:
                return kI;
            case kLong:
                return kL;
            case kBool:
                return kB;
            case kString:
                return kS;
            default:
                return kI;
        }
    }
    switch (v.kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return kD;
        case VALUE_INT32:
            return kI;
        // References are compared as 64-bit integers; set_integer supplies the number.
        case VALUE_INT64:
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_OBJECT:
            return kL;
        case VALUE_STRING:
            return kS;
        case VALUE_UNDEFINED:
            return kU;
        default:
            error(right ? "DoSet :1: Malformed variable" : "DoSet :2: Malformed variable");
            return kBad;
    }
}

// Arrays, pointers and objects are represented by their raw 64-bit payload, so their contents play
// no part in a comparison. Other kinds convert as in arithmetic.
int64_t set_integer(const ScriptValue& v, Eff e) {
    const uint32_t k = v.kind_of();
    if (k == VALUE_ARRAY || k == VALUE_PTR || k == VALUE_OBJECT) return v.i64;
    return as_int64(v, e);
}

// Works on the difference left minus right, with the epsilon widening equality on both sides. With
// an epsilon of 0.01, a difference of 0.005 is equal, less-or-equal and greater-or-equal, but
// neither less nor greater.
bool compare_result(int comparison, double d, double epsilon) {
    switch (comparison) {
        case kLess:
            return d < -epsilon;
        case kLessEqual:
            return d <= epsilon;
        case kEqual:
            return d >= -epsilon && d <= epsilon;
        case kNotEqual:
            return d < -epsilon || d > epsilon;
        case kGreaterEqual:
            return d >= -epsilon;
        case kGreater:
            return d > epsilon;
        default:
            return false;
    }
}

// Reduces each supported pair of types to one signed difference for compare_result. The epsilon
// applies only when both sides are numbers; the other pairs compare exactly, with 0.
bool compare(uint32_t word, const ScriptValue& left, const ScriptValue& right, ScriptValue& out,
             ErrorSink error) {
    const int comparison = variant(word);
    const Eff a = set_effective(type2(word), left, false, error);
    if (a == kBad) return false;
    const Eff b = set_effective(type1(word), right, true, error);
    if (b == kBad) return false;
    const double epsilon = g_hot.code.comparison_epsilon();
    const bool a_num = a == kD || a == kI || a == kL, b_num = b == kD || b == kI || b == kL;
    bool result;
    if (a_num && b_num) {
        double d;
        if (a == kD || b == kD)
            d = (a == kD ? as_real(left) : double(set_integer(left, a))) -
                (b == kD ? as_real(right) : double(set_integer(right, b)));
        else
            d = double(sub64(set_integer(left, a), set_integer(right, b)));
        result = compare_result(comparison, d, epsilon);
    } else if ((a == kB && b_num) || (a_num && b == kB) || (a == kB && b == kB)) {
        const double x = a == kB   ? double(as_int32(left, kB))
                         : a == kD ? as_real(left)
                                   : double(set_integer(left, a));
        const double y = b == kB   ? double(as_int32(right, kB))
                         : b == kD ? as_real(right)
                                   : double(set_integer(right, b));
        // The difference is truncated before the test, so true against 1.5 gives -0.5, then zero,
        // and counts as equal.
        result = compare_result(comparison, std::trunc(x - y), 0.0);
    } else if ((a == kS && b == kB) || (a == kB && b == kS)) {
        // A string counts as 1 when the operand holds one, and its characters are not read. The
        // string "false" therefore equals true.
        const double x = a == kS ? (text_of(left) != nullptr ? 1.0 : 0.0) : double(as_int32(left, kB));
        const double y = b == kS ? (text_of(right) != nullptr ? 1.0 : 0.0) : double(as_int32(right, kB));
        result = compare_result(comparison, x - y, 0.0);
    } else if (a == kS && b == kS) {
        const SharedText* l = text_of(left);
        const SharedText* r = text_of(right);
        // A missing text compares equal to an empty one.
        const char* x = l != nullptr ? l->text : nullptr;
        const char* y = r != nullptr ? r->text : nullptr;
        int order;
        if (x == nullptr && y == nullptr)
            order = 0;
        else if (x == nullptr || y == nullptr)
            order = (x == nullptr ? y : x)[0] == '\0' ? 0 : 1;
        else
            order = std::strcmp(x, y);
        // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1. The order
        // is by bytes, which makes "Z" less than "a".
        result = compare_result(comparison, order < 0 ? -1.0 : order > 0 ? 1.0 : 0.0, 0.0);
    } else if (a == kU && b == kU) {
        result = compare_result(comparison, double(int64_t(left.i32) - int64_t(right.i32)), 0.0);
    } else {
        // The remaining pairs, such as a string and a number, are simply unequal. That is not an
        // error: `set` answers true for kNotEqual and false for the other comparisons.
        result = comparison == kNotEqual;
    }
    set_bool(out, result);
    return true;
}

// The leading decimal number of a text: optional sign, digits, fraction and exponent.
double leading_number(const char* text) {
    if (text == nullptr) return 0.0;
    // The number is delimited by hand because strtod would also accept hexadecimal, infinity and
    // NaN spellings. "12abc" gives 12 and "0x10" gives 0.
    const char* p = text;
    while (std::isspace(uint8_t(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (std::isdigit(uint8_t(*p))) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(uint8_t(*p))) ++p, digits = true;
    }
    if (!digits) return 0.0;
    if (*p == 'e' || *p == 'E') {
        // The exponent belongs to the number only if a digit follows, so "2e+" reads as 2 while
        // "2e3" reads as 2000.
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (std::isdigit(uint8_t(*e))) {
            p = e;
            while (std::isdigit(uint8_t(*p))) ++p;
        }
    }
    return std::strtod(std::string(start, size_t(p - start)).c_str(), nullptr);
}

// Stops at the first character that is not part of an integer, so "12.7" gives 12 and "1e3" gives
// 1, unlike leading_number. The low 32 bits are kept: "4294967301" gives 5.
int32_t leading_integer(const char* text) {
    if (text == nullptr) return 0;
    const long long n = std::strtoll(text, nullptr, 10);
    return int32_t(uint32_t(uint64_t(n)));
}

std::string format(const char* fmt, double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), fmt, x);
    return buffer;
}

// Converts the item in place from type 1 to type 2 of the word. A variable source is first
// replaced by the concrete type of its value, so the steps after that need not deal with kVar as a
// source.
bool convert(uint32_t word, ScriptValue& item, ErrorSink error) {
    int source = type1(word);
    const int target = type2(word);
    if (source == kVar) {
        switch (item.kind_of()) {
            case VALUE_REAL:
            case VALUE_BOOL:
                source = kDouble;
                break;
            case VALUE_INT32:
                source = kInt;
                break;
            case VALUE_INT64:
                source = kLong;
                break;
            case VALUE_STRING:
                source = kString;
                break;
            case VALUE_UNDEFINED:
            case VALUE_NULL:
                // An undefined or null value is rewritten as false and then converted like any
                // boolean: to 0.0 as a real, or "false" as a string.
                set_bool(item, false);
                source = kBool;
                break;
            case VALUE_UNSET:
                error("DoConv :1: Could not find variable");
                return false;
            case VALUE_ARRAY:
                error("DoConv :1: illegal array use");
                return false;
            case VALUE_PTR:
                error("DoConv :1: illegal pointer use");
                return false;
            default:
                error("DoConv :1: Malformed variable");
                return false;
        }
    }
    // Both floating types are handled as a double from here on. A float target still goes through
    // the conversion below, because it has to be rounded.
    if (source == kFloat) source = kDouble;
    if (source == target && target != kFloat) return true;
    const Eff e = source == kDouble ? kD
                  : source == kInt  ? kI
                  : source == kLong ? kL
                  : source == kBool ? kB
                                    : kS;
    switch (target) {
        case kDouble:
        case kFloat: {
            double x;
            if (e == kS) {
                const SharedText* t = text_of(item);
                x = leading_number(t != nullptr ? t->text : nullptr);
            } else if (e == kB) {
                x = as_int32(item, kB) != 0 ? 1.0 : 0.0;
            } else if (e == kL) {
                x = double(as_int64(item, kL));
            } else {
                x = as_real(item);
            }
            // The round trip through float drops the digits single precision cannot hold, though
            // the value is still stored as a double.
            set_real(item, target == kFloat ? double(float(x)) : x);
            return true;
        }
        case kInt:
        case kLong: {
            int64_t n;
            if (e == kS) {
                const SharedText* t = text_of(item);
                n = leading_integer(t != nullptr ? t->text : nullptr);
            } else if (e == kB) {
                n = as_int32(item, kB) != 0 ? 1 : 0;
            } else {
                n = as_int64(item, e);
            }
            // An int target keeps the low 32 bits of the number, while a long target stores all
            // 64.
            if (target == kInt)
                set_int32(item, int32_t(uint32_t(uint64_t(n))));
            else
                set_int64(item, n);
            return true;
        }
        // The threshold depends on the source: a real must exceed 0.5, an integer must be above 0,
        // and a string must be exactly "true". So 0.5, -3 and "True" all give false.
        case kBool: {
            bool b;
            if (e == kS) {
                const SharedText* t = text_of(item);
                b = t != nullptr && t->text != nullptr && std::strcmp(t->text, "true") == 0;
            } else if (e == kD) {
                b = as_real(item) > 0.5;
            } else {
                b = as_int64(item, e) > 0;
            }
            set_bool(item, b);
            return true;
        }
        case kVar:
            // A 32-bit integer becomes a real when turned into a variable value, so 3 is stored as
            // 3.0. A 64-bit integer and a boolean keep their kinds.
            if (e == kD || e == kI) set_real(item, as_real(item));
            if (e == kL) set_int64(item, as_int64(item, kL));
            if (e == kB) set_bool(item, as_int32(item, kB) != 0);
            return true;  // a string stays a string value
        case kString: {
            std::string text;
            if (e == kD)
                text = format("%g", as_real(item));
            else if (e == kI)
                text = std::to_string(as_int32(item, kI));
            else if (e == kL)
                text = std::to_string(as_int64(item, kL));
            else if (e == kB)
                text = as_int32(item, kB) != 0 ? "true" : "false";
            else
                return true;
            set_text(item, text);
            return true;
        }
        default:
            error("DoConv :: Execution Error");
            return false;
    }
}

bool negate(uint32_t word, ScriptValue& item, ErrorSink error) {
    const int t = type1(word);
    Eff e;
    if (t == kVar) {
        e = effective(t, item, tNeg, true, false, error);
        if (e == kBad) return false;
        // Flipping the sign in place leaves the kind alone, so a negated boolean value is still
        // tagged as a boolean.
        if (item.kind_of() == VALUE_REAL || item.kind_of() == VALUE_BOOL) {
            item.real = -item.real;
            return true;
        }
    } else {
        e = effective(t, item, tNeg, true, false, error);
        if (e == kBad) return false;
    }
    // Negation wraps, so the smallest integer of either width stays itself. A declared boolean
    // turns into an int32: true gives -1.
    if (e == kD)
        set_real(item, -as_real(item));
    else if (e == kL)
        set_int64(item, sub64(0, as_int64(item, kL)));
    else if (e == kB)
        set_int32(item, wrap32(-int64_t(as_int32(item, kB))));
    else
        set_int32(item, wrap32(-int64_t(as_int32(item, kI))));
    return true;
}

// The declared type is tested before the effective one, because a declared boolean gets a logical
// not and a declared float is complemented in 32 bits.
bool complement(uint32_t word, ScriptValue& item, ErrorSink error) {
    const int t = type1(word);
    const Eff e = effective(t, item, tNot, true, false, error);
    if (e == kBad) return false;
    if (t == kBool) {
        set_bool(item, as_int32(item, kB) == 0);
    } else if (t == kFloat) {
        set_real(item, double(float(~real_truncate_int32(as_real(item)))));
    } else if (e == kD) {
        // The kind has to be read before set_real replaces the value; it lets a boolean keep its
        // tag. For a real, 5.0 gives ~5 = -6, stored as -6.0.
        const uint32_t kind = item.kind_of();
        set_real(item, double(~real_truncate_int64(as_real(item))));
        if (kind == VALUE_BOOL) item.kind = VALUE_BOOL;
    } else if (e == kL) {
        set_int64(item, ~as_int64(item, kL));
    } else {
        set_int32(item, ~as_int32(item, kI));
    }
    return true;
}

}  // namespace

// Answers false after an error, with result not written.
bool binary(uint32_t word, ScriptValue& left, ScriptValue& right, ScriptValue& result, ErrorSink error) {
    const uint8_t op = opcode(word);
    if (op == kSet) return compare(word, left, right, result, error);
    const Texts* t = texts_of(op);
    if (t == nullptr) {
        error("Execution Error");
        return false;
    }
    // Only these two take strings at all; which combinations they accept is settled later, in
    // arithmetic.
    const bool strings = op == kAdd || op == kMul;
    // The right operand is examined first, so when both are unusable the error names the right one
    // and the left is never looked at.
    const Eff b = effective(type1(word), right, *t, true, strings, error);
    if (b == kBad) return false;
    const Eff a = effective(type2(word), left, *t, false, strings, error);
    if (a == kBad) return false;
    switch (op) {
        case kAnd:
        case kOr:
        case kXor:
        case kShl:
        case kShr:
            return bitwise(op, word, a, b, left, right, result, *t, error);
        default:
            return arithmetic(op, a, b, left, right, result, *t, error);
    }
}

// Replaces the item with its result. An opcode outside these three is reported and leaves the item
// as it was.
bool unary(uint32_t word, ScriptValue& item, ErrorSink error) {
    switch (opcode(word)) {
        case kNeg:
            return negate(word, item, error);
        case kNot:
            return complement(word, item, error);
        case kConv:
            return convert(word, item, error);
        default:
            error("Execution Error");
            return false;
    }
}

}  // namespace bytecode
