/*
 * Carries out one arithmetic, bitwise, comparison, negation, not or conversion instruction on
 * script values by the object runtime's rules. The two entry points switch on the opcode in the
 * instruction word; variant 1 of add, the bitwise instructions and the comparisons have helpers of
 * their own, and the rest is computed on doubles in place. Each handled instruction first rejects
 * unset operands, then converts, and writes its result last, so a binary instruction that answers
 * false leaves its result as it was.
 */
#include "engine/interpreter/bytecode_object_operators.h"

#include <cmath>
#include <string>

#include "engine/code/bytecode_format.h"
#include "engine/code/bytecode_operators.h"
#include "engine/script_object/js_compare.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"

namespace bytecode {

namespace {

// Only the unset kind is refused. An undefined operand passes and goes on to the conversions,
// where ToNumber makes it NaN instead of an error.
bool unset(const ScriptValue& v, const char* text) {
    if (v.kind_of() != VALUE_UNSET) return false;
    JS_ThrowReferenceError(text);
    return true;
}

// Reads the outcome of a number conversion, which may be held as an integer or a real. Any other
// kind is read through the real field, so a text or object must be converted before it gets here.
double real_of(const ScriptValue& v) {
    switch (v.kind_of()) {
        case VALUE_INT32:
            return double(v.i32);
        case VALUE_INT64:
            return double(v.i64);
        default:
            return v.real;
    }
}

// ToNumber; a conversion that is impossible throws the type error.
bool to_number(const ScriptValue& v, double& n, const char* failure) {
    ScriptValue out;
    const int status = JS_ToNumber(&out, &v);
    if (status == 0) {
        n = real_of(out);
        return true;
    }
    // Only status 1 throws the instruction's own text; other failures return false with nothing
    // thrown here. In both cases n was not written, so callers must stop on false.
    if (status == 1) JS_ThrowTypeError(failure);
    return false;
}

bool to_int32(const ScriptValue& v, int32_t& n, const char* failure) {
    ScriptValue out;
    const int status = JS_ToInt32(&out, &v);
    if (status == 0) {
        n = int32_t(real_of(out));
        return true;
    }
    if (status == 1) JS_ThrowTypeError(failure);
    return false;
}

bool to_uint32(const ScriptValue& v, uint32_t& n, const char* failure) {
    ScriptValue out;
    const int status = JS_ToUint32(&out, &v);
    if (status == 0) {
        // The step through int64_t gives a negative value a defined wrap, -1 becoming 4294967295;
        // casting a negative double straight to uint32_t is undefined in C++.
        n = uint32_t(int64_t(real_of(out)));
        return true;
    }
    if (status == 1) JS_ThrowTypeError(failure);
    return false;
}

// Both operands as numbers, with the instruction's texts.
bool numbers(const ScriptValue& l, const ScriptValue& r, double& a, double& b, const char* unset_left,
             const char* unset_right, const char* bad_left, const char* bad_right) {
    // Both unset checks come before either conversion, because converting an object can run script
    // code: a missing right operand is reported before the left one's conversion has any side
    // effect.
    if (unset(l, unset_left) || unset(r, unset_right)) return false;
    return to_number(l, a, bad_left) && to_number(r, b, bad_right);
}

// The `add` of variant 1: texts concatenate when either primitive is a text, numbers add.
bool add_primitives(const ScriptValue& l, const ScriptValue& r, ScriptValue& result) {
    if (unset(l, "could not find variable before '+' operator") ||
        unset(r, "could not find variable after '+' operator"))
        return false;
    ScriptValue lp, rp;
    int status = F_JS_ToPrimitive(&lp, &l, VALUE_UNDEFINED);  // no hint
    if (status != 0) {
        if (status == 1) JS_ThrowTypeError("Could not convert left-hand-side of add operator to a primitive");
        return false;
    }
    status = F_JS_ToPrimitive(&rp, &r, VALUE_UNDEFINED);
    if (status != 0) {
        if (status == 1)
            JS_ThrowTypeError("Could not convert right-hand-side of add operator to a primitive");
        return false;
    }
    // The choice is made on the primitives, not the operands, so an object whose primitive is a
    // text concatenates too. The text "1" and the number 2 give the text "12"; 1 and 2 give the
    // real 3.
    if (lp.kind_of() == VALUE_STRING || rp.kind_of() == VALUE_STRING) {
        ScriptValue ls, rs;
        if (JS_ToString(&ls, &lp) != 0 || JS_ToString(&rs, &rp) != 0) return false;
        const std::string text = std::string(value_get_text(&ls)) + value_get_text(&rs);
        text_set(&result, text.c_str());
        return true;
    }
    double a = 0, b = 0;
    if (!to_number(lp, a, "Could not convert left-hand-side of add operator to a number") ||
        !to_number(rp, b, "Could not convert right-hand-side of add operator to a number"))
        return false;
    value_set_real(&result, a + b);
    return true;
}

// The bitwise instructions and the shifts: the texts per instruction (unset before and after,
// failed conversion of the left and of the right operand).
struct BitwiseTexts {
    const char* unset_left;
    const char* unset_right;
    const char* bad_left;
    const char* bad_right;
};

// Picks the messages by opcode and, for kShr, by bit 15 of the word, the same bit that makes
// bitwise_values shift unsigned. bitwise_values does not check for the null answer, so an opcode
// newly routed to it needs its texts here as well.
const BitwiseTexts* bitwise_texts(uint32_t word) {
    static const BitwiseTexts kAndTexts = {
        "could not find variable before '&'", "could not find variable after '&'",
        "DoAdd - could not convert lhs expr to a number", "DoAdd - could not convert rhs expr to a number"};
    static const BitwiseTexts kOrTexts = {
        "could not find variable before '|'", "could not find variable after '|'",
        "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
    static const BitwiseTexts kXorTexts = {
        "could not find variable before '^'", "could not find variable after '^'",
        "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
    static const BitwiseTexts kShlTexts = {
        "could not find variable before '<<'", "could not find variable after '<<'",
        "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
    static const BitwiseTexts kShrUnsignedTexts = {"could not find variable before '>>'",
                                                   "could not find variable after '>>'",
                                                   "DoOr - could not convert lhs expr to a number #1",
                                                   "DoOr - could not convert rhs expr to a number #1"};
    static const BitwiseTexts kShrTexts = {"could not find variable before '>>'",
                                           "could not find variable after '>>'",
                                           "DoOr - could not convert lhs expr to a number #2",
                                           "DoOr - could not convert rhs expr to a number #2"};
    switch (opcode(word)) {
        case kAnd:
            return &kAndTexts;
        case kOr:
            return &kOrTexts;
        case kXor:
            return &kXorTexts;
        case kShl:
            return &kShlTexts;
        case kShr:
            return (word & 0x8000u) != 0 ? &kShrUnsignedTexts : &kShrTexts;
        default:
            return nullptr;
    }
}

// and, or, xor and the shifts on 32-bit integers; the result is a real value.
bool bitwise_values(uint32_t word, const ScriptValue& l, const ScriptValue& r, ScriptValue& result) {
    const BitwiseTexts& t = *bitwise_texts(word);
    if (unset(l, t.unset_left) || unset(r, t.unset_right)) return false;
    const uint8_t op = opcode(word);
    if (op == kShr) {
        uint32_t count = 0;
        if ((word & 0x8000u) != 0) {
            uint32_t x = 0;
            if (!to_uint32(l, x, t.bad_left) || !to_uint32(r, count, t.bad_right)) return false;
            // Only the low five bits of the count are used, so 33 shifts by 1; C++ leaves a shift
            // by 32 or more undefined. Zeros enter from the left: -8 converts to 4294967288, and
            // shifted by 1 it gives 2147483644.
            value_set_real(&result, double(x >> (count & 31)));
        } else {
            int32_t x = 0;
            if (!to_int32(l, x, t.bad_left) || !to_uint32(r, count, t.bad_right)) return false;
            // The signed form keeps the sign, so -8 shifted by 1 gives -4.
            value_set_real(&result, double(x >> (count & 31)));
        }
        return true;
    }
    int32_t x = 0, y = 0;
    if (!to_int32(l, x, t.bad_left) || !to_int32(r, y, t.bad_right)) return false;
    int32_t n;
    switch (op) {
        case kAnd:
            n = x & y;
            break;
        case kOr:
            n = x | y;
            break;
        case kXor:
            n = x ^ y;
            break;
        default:  // shl
            // Shifting as uint32_t lets a bit reach the sign position without signed overflow: 1
            // shifted by 31 ends as -2147483648. A count of -1 masks to 31.
            n = int32_t(uint32_t(x) << (uint32_t(y) & 31));
            break;
    }
    value_set_real(&result, double(n));
    return true;
}

// The comparisons of `set` 7 to 15; the answer is a bool value.
bool compare_values(uint32_t word, const ScriptValue& l, const ScriptValue& r, ScriptValue& result) {
    const int kind = variant(word);
    ScriptValue answer;
    // The order of these tests depends on how the kinds are numbered: the relational ones lie at
    // or below kCompareGreaterEqual, and kCompareIn is taken out before the range test for the
    // equalities. Whatever is left at the end is handled as a strict comparison.
    if (kind <= kCompareGreaterEqual) {
        if (unset(l, "could not find lhs variable on assignment") ||
            unset(r, "could not find lhs variable on assignment"))
            return false;
        // less and greater-or-equal ask left < right; greater and less-or-equal right < left.
        const bool left_first = kind == kCompareLess || kind == kCompareGreaterEqual;
        // The last argument says whether the first operand passed is the original left one, so the
        // left operand still converts first when the two are swapped. For 3 > 5 the question asked
        // is 5 < 3, and the answer is false.
        if (JS_AbstractRelationalCompare(&answer, left_first ? &l : &r, left_first ? &r : &l, left_first) !=
            0)
            return false;
        // An undefined answer (a NaN took part) is false either way.
        if (answer.kind_of() != VALUE_REAL) {
            set_bool(result, false);
            return true;
        }
        // Negating is valid only now that the undefined answer has been dealt with; otherwise a
        // NaN would make greater-or-equal true. For 5 <= 5 the runtime is asked 5 < 5, and the
        // negated answer is true.
        const bool less = answer.real != 0.0;
        set_bool(result, kind == kCompareLess || kind == kCompareGreater ? less : !less);
        return true;
    }
    if (kind == kCompareIn) {
        if (unset(l, "could not find variable before 'in'") || unset(r, "could not find variable after 'in'"))
            return false;
        if (!JS_IsObjectValue(&r)) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
            return false;
        }
        ScriptValue name;
        const int status = JS_ToString(&name, &l);
        if (status != 0 || name.kind_of() != VALUE_STRING) {
            // Status 2 returns without throwing here. A conversion that reports success but yields
            // something other than a text counts as a failure too.
            if (status != 2) JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
            return false;
        }
        ScriptValue property;
        JS_GetProperty(r.object, &property, value_get_text(&name));
        // Unset alone means absent, so a property holding undefined still counts as present.
        set_bool(result, property.kind_of() != VALUE_UNSET);
        return true;
    }
    if (kind <= kCompareNotEqual) {
        if (unset(l, "could not find variable before comparison") ||
            unset(r, "could not find variable after comparison"))
            return false;
        if (JS_AbstractEquals(&answer, &l, &r) != 0) return false;
        // Matching the answer against the wanted outcome serves both kinds: for equal operands
        // kCompareEqual gives true == true, and kCompareNotEqual gives true == false.
        set_bool(result, (answer.real != 0.0) == (kind == kCompareEqual));
        return true;
    }
    if (unset(l, "could not find variable before '==='/'!=='") ||
        unset(r, "could not find variable after '==='/'!=='"))
        return false;
    set_bool(result, JS_StrictEquals(&l, &r) == (kind == kCompareStrictEqual));
    return true;
}

}  // namespace

bool object_binary(uint32_t word, const ScriptValue& l, const ScriptValue& r, ScriptValue& result) {
    double a = 0, b = 0;
    bool ok = false;
    switch (opcode(word)) {
        case kAdd:
            // Variant 1 alone can concatenate. The texts "1" and "2" give "12" there, while the
            // numeric add below converts both and gives 3.
            if (variant(word) == 1) return add_primitives(l, r, result);
            ok =
                numbers(l, r, a, b, "could not find variable before '+'", "could not find variable after '+'",
                        "Could not convert left-hand-side of add operator to a number # 2",
                        "Could not convert right-hand-side of add operator to a number # 2");
            if (ok) value_set_real(&result, a + b);
            return ok;
        case kSub:
            ok =
                numbers(l, r, a, b, "could not find variable before '-'", "could not find variable after '-'",
                        "Could not convert left-hand-side of subtraction operator to a number",
                        "Could not convert right-hand-side of subtraction operator to a number");
            if (ok) value_set_real(&result, a - b);
            return ok;
        case kMul:
        case kDiv: {
            const bool mul = opcode(word) == kMul;
            const char* missing =
                mul ? "could not find lhs variable on multiply" : "could not find lhs variable on div";
            ok = numbers(l, r, a, b, missing, missing,
                         "Could not convert left-hand-side of '*' operator to a number",
                         "Could not convert right-hand-side of '*' operator to a number");
            // Division works on doubles, so a zero divisor raises no error: 1 / 0 gives infinity
            // and 0 / 0 gives NaN.
            if (ok) value_set_real(&result, mul ? a * b : a / b);
            return ok;
        }
        case kMod:
            ok = numbers(l, r, a, b, "could not find lhs variable on mod",
                         "could not find lhs variable on mod",
                         "Could not convert left-hand-side of '%' operator to a number",
                         "Could not convert right-hand-side of '%' operator to a number");
            // The result takes the sign of the left operand, so -7 and 3 give -1; a right operand
            // of 0 gives NaN.
            if (ok) value_set_real(&result, std::fmod(a, b));
            return ok;
        case kAnd:
        case kOr:
        case kXor:
        case kShl:
        case kShr:
            return bitwise_values(word, l, r, result);
        case kSet:
            return compare_values(word, l, r, result);
        default:
            return false;
    }
}

bool object_unary(uint32_t word, ScriptValue& item) {
    const int v = variant(word);
    // item is both input and output, so the operand moves out and item is reset before anything
    // can fail. After a false answer item holds a default value and the operand is gone.
    ScriptValue source(std::move(item));
    item = ScriptValue();
    double n = 0;
    switch (opcode(word)) {
        case kNeg:
            if (unset(source, v == 1 ? "could not find lhs variable in unary-"
                                     : "could not find lhs variable in unary - #2") ||
                !to_number(source, n, "Unary - could not convert expr to a number"))
                return false;
            // Variant 1 negates and the others only convert, so the text "5" becomes -5 or 5.
            value_set_real(&item, v == 1 ? -n : n);
            return true;
        case kNot:
            // Variant 1 is the logical not, which works on the truth value and has no failing
            // conversion. The others flip the bits of a 32-bit integer, so 5 gives -6.
            if (v == 1) {
                if (unset(source, "could not find lhs variable in logical not")) return false;
                set_bool(item, !JS_ToBoolean(&source));
                return true;
            } else {
                int32_t i = 0;
                if (unset(source, "could not find lhs variable in binary not") ||
                    !to_int32(source, i, "Unary ~ could not convert expr to a number"))
                    return false;
                value_set_real(&item, double(~i));
                return true;
            }
        case kConv:
            if (unset(source, "could not find lhs variable on conv")) return false;
            // Both target bits are compared together; a combination other than kConvToBoolean
            // converts to a number.
            if ((word & 0x300u) == kConvToBoolean) {
                set_bool(item, JS_ToBoolean(&source));
                return true;
            }
            if (!to_number(source, n, "DoConv - could not convert expr to a number")) return false;
            value_set_real(&item, n);
            return true;
        default:
            return false;
    }
}

}  // namespace bytecode
