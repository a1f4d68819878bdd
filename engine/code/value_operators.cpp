/*
 * Does arithmetic on script values, with the left operand's kind choosing the rules: reals and
 * bools work in doubles, int32 and int64 wrap on overflow, and strings can only be joined to
 * strings by addition. The right operand is converted to suit the left, and the answer keeps the
 * left's kind. Functions that write a result read both operands before they touch it, so it may be
 * one of them. When an operation cannot be done, an error is raised or the left operand is simply
 * copied to the result. The C++ operators near the end forward to these functions, while mod, div,
 * the bitwise operators, negation and complement build an instruction word and run the
 * interpreter's own code.
 */
#include "engine/code/value_operators.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/bytecode_operators.h"
#include "engine/code/error_channel.h"
#include "engine/code/text_builder.h"
#include "engine/code/value_conversions.h"
#include "engine/code/value_text.h"

namespace {

// The right operand as a real. Reading an array as a number may create its element [0][0].
double operand_real(const ScriptValue* v) {
    if (v->kind_of() == VALUE_REAL) return v->real;
    // The const is cast away because converting an array may add its first element; a plain number
    // is only read.
    return value_to_real(const_cast<ScriptValue*>(v));
}
// Reals are truncated toward zero on the way, so an integer on the left sees 2.9 as 2.
int32_t operand_int32(const ScriptValue* v) {
    return value_to_int32(const_cast<ScriptValue*>(v));
}
int64_t operand_int64(const ScriptValue* v) {
    return value_to_int64(const_cast<ScriptValue*>(v));
}

int32_t wrap_add32(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is formed unsigned and converted back:
    // 2147483647 + 1 gives -2147483648. The other wrap_ helpers rely on the same step.
    return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t wrap_sub32(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}
int32_t wrap_mul32(int32_t a, int32_t b) {
    // Keeps the low 32 bits of the product: 65536 * 65536 gives 0.
    return int32_t(uint32_t(a) * uint32_t(b));
}
int64_t wrap_add64(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) + uint64_t(b));
}
int64_t wrap_sub64(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) - uint64_t(b));
}
int64_t wrap_mul64(int64_t a, int64_t b) {
    return int64_t(uint64_t(a) * uint64_t(b));
}
// Quotients truncated toward zero; the one overflowing case wraps instead of trapping.
int32_t quotient32(int32_t a, int32_t b) {
    // The caller must have ruled out b == 0. INT32_MIN / -1 would be 2147483648, which no int32
    // holds; 0 - INT32_MIN wraps back to INT32_MIN. For other values of a, the subtraction is the
    // plain quotient by -1.
    return b == -1 ? wrap_sub32(0, a) : a / b;
}
int64_t quotient64(int64_t a, int64_t b) {
    return b == -1 ? wrap_sub64(0, a) : a / b;
}

// Result = the left operand with a new payload (the left's kind word and flags kept).
void set_result_real(ScriptValue* result, const ScriptValue* left, double x) {
    // Result and left may be the same value, so the kind and flags are saved before the release
    // and the writes below can change them. The owned flag is masked out because the result does
    // not take over the left's ownership.
    const uint32_t kind = left->kind, flags = left->flags & ~VALUE_FLAG_OWNED;
    // A reference still held by the result must be let go while its payload is intact; once the
    // number is written over it, it can no longer be released.
    if (result->holds_reference()) value_release_slow(result);
    result->real = x;
    result->flags = flags;
    result->kind = kind;
}
void set_result_int32(ScriptValue* result, const ScriptValue* left, int32_t n) {
    const uint32_t kind = left->kind, flags = left->flags & ~VALUE_FLAG_OWNED;
    if (result->holds_reference()) value_release_slow(result);
    // The int32 covers only half of the payload, so all 64 bits are cleared first; otherwise the
    // upper half of an earlier payload would stay behind for code that reads i64.
    result->i64 = 0;
    result->i32 = n;
    result->flags = flags;
    result->kind = kind;
}
void set_result_int64(ScriptValue* result, const ScriptValue* left, int64_t n) {
    const uint32_t kind = left->kind, flags = left->flags & ~VALUE_FLAG_OWNED;
    if (result->holds_reference()) value_release_slow(result);
    result->i64 = n;
    result->flags = flags;
    result->kind = kind;
}

// Reached only with an integer on the left. Division of reals goes ahead with a zero divisor and
// gives an infinity or NaN.
void divide_by_zero() {
    runtime_error("DoDiv :: Divide by zero");
}

// Wraps the plain number in a real value so that the common error report can print it. Callers
// with an int32 pass it as a double, so the message shows a real on the right.
void type_error_with_real(const char* op, const ScriptValue* left, double x) {
    const ScriptValue right(x);
    value_operator_type_error(op, left, &right);
}

// Joins the right text onto the left value in place. A null text counts as empty beside a real
// one, but two nulls leave a null text rather than an empty one.
void concatenate(ScriptValue* left, const ScriptValue* right) {
    const char* a = value_get_text(left);
    const char* b = value_get_text(right);
    if (a == nullptr && b == nullptr) {
        text_set(left, nullptr);
        return;
    }
    const size_t la = a != nullptr ? std::strlen(a) : 0;
    const size_t lb = b != nullptr ? std::strlen(b) : 0;
    // The joined text is built in its own block, so the left's text is still whole while it is
    // read, even when both operands are the same value. The extra byte is for the terminator.
    auto* joined = static_cast<char*>(MemAlloc(la + lb + 1, "Files/Code/Code_Main", 0, false));
    // When no memory is available the left value keeps its old text.
    if (joined == nullptr) return;
    if (la != 0) std::memcpy(joined, a, la);
    if (lb != 0) std::memcpy(joined + la, b, lb);
    joined[la + lb] = '\0';
    // The block must live until text_set returns, so it is freed only afterwards.
    text_set(left, joined);
    MemFree(joined);
}

}  // namespace

// Changes left and returns it, so calls can be chained. The left's kind is kept: int32 5 += real
// 2.9 gives int32 7, while real 2.9 += int32 5 gives real 7.9.
ScriptValue* value_add_assign(ScriptValue* left, const ScriptValue* right) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            left->real += operand_real(right);
            break;
        case VALUE_STRING:
            // A number is not turned into text here: joining needs a string on both sides, and
            // otherwise the error is raised and left stays as it was.
            if (right->kind_of() == VALUE_STRING)
                concatenate(left, right);
            else
                value_operator_type_error("+=", left, right);
            break;
        case VALUE_INT32:
            left->i32 = wrap_add32(left->i32, operand_int32(right));
            break;
        case VALUE_INT64:
            left->i64 = wrap_add64(left->i64, operand_int64(right));
            break;
        default:
            value_operator_type_error("+=", left, right);
            break;
    }
    return left;
}

// Multiplies in place. Unlike addition, an integer on the left does not truncate the right operand
// first unless both sides are integers of the same size.
ScriptValue* value_mul_assign(ScriptValue* left, const ScriptValue* right) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            left->real *= operand_real(right);
            break;
        case VALUE_INT32:
            // Two int32 operands wrap. Otherwise the product is formed as a real and then
            // truncated, so 3 * 1.5 gives 4, not 3 * 1 = 3; a product out of range gives
            // INT32_MIN.
            if (right->kind == VALUE_INT32)
                left->i32 = wrap_mul32(left->i32, right->i32);
            else
                left->i32 = real_truncate_int32(double(left->i32) * operand_real(right));
            break;
        case VALUE_INT64:
            // Only a pair of int64 operands is multiplied exactly, modulo 2^64. Other right
            // operands, an int32 included, go through a double, which holds whole numbers exactly
            // only up to 2^53.
            if (right->kind == VALUE_INT64)
                left->i64 = wrap_mul64(left->i64, right->i64);
            else
                left->i64 = real_truncate_int64(double(left->i64) * operand_real(right));
            break;
        default:
            value_operator_type_error("*=", left, right);
            break;
    }
    return left;
}

void value_add(ScriptValue* result, const ScriptValue* left, const ScriptValue* right) {
    if (value_arithmetic::real_or_bool(*left))
        return set_result_real(result, left, left->real + operand_real(right));
    // The work is done on a copy, which leaves left unchanged and keeps result untouched until
    // right has been read, so result may be either operand.
    ScriptValue temp(*left);
    value_add_assign(&temp, right);
    value_assign(result, &temp);
}

// Needs no temporary: the difference is computed as an argument, before the set_result function it
// is passed to starts to write, so result may be left or right.
void value_sub(ScriptValue* result, const ScriptValue* left, const ScriptValue* right) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real - operand_real(right));
        case VALUE_INT32:
            return set_result_int32(result, left, wrap_sub32(left->i32, operand_int32(right)));
        case VALUE_INT64:
            return set_result_int64(result, left, wrap_sub64(left->i64, operand_int64(right)));
        default:
            value_operator_type_error("-=", left, right);
            // After a type error that returns, the result is a copy of the left operand.
            value_assign(result, left);
            return;
    }
}

void value_mul(ScriptValue* result, const ScriptValue* left, const ScriptValue* right) {
    if (value_arithmetic::real_or_bool(*left))
        return set_result_real(result, left, left->real * operand_real(right));
    ScriptValue temp(*left);
    value_mul_assign(&temp, right);
    value_assign(result, &temp);
}

void value_div(ScriptValue* result, const ScriptValue* left, const ScriptValue* right) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // There is no zero test for reals: 1.0 / 0 gives infinity.
            return set_result_real(result, left, left->real / operand_real(right));
        case VALUE_INT32: {
            // The divisor is truncated before the test, so int32 10 / 2.9 is 10 / 2 = 5, and 10 /
            // 0.5 counts as a division by zero.
            const int32_t divisor = operand_int32(right);
            if (divisor == 0) break;
            return set_result_int32(result, left, quotient32(left->i32, divisor));
        }
        case VALUE_INT64: {
            const int64_t divisor = operand_int64(right);
            if (divisor == 0) break;
            return set_result_int64(result, left, quotient64(left->i64, divisor));
        }
        default:
            value_operator_type_error("/=", left, right);
            value_assign(result, left);
            return;
    }
    // Only the integer cases with a zero divisor break out of the switch to here. The error is
    // raised first, and the result then becomes the left operand.
    divide_by_zero();
    value_assign(result, left);
}

void value_add_int(ScriptValue* result, const ScriptValue* left, int32_t n) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real + n);
        case VALUE_INT32:
            return set_result_int32(result, left, wrap_add32(left->i32, n));
        case VALUE_INT64:
            return set_result_int64(result, left, wrap_add64(left->i64, n));
        // A string gets its own message and then falls through to the copy. Other kinds without
        // arithmetic are copied with no message.
        case VALUE_STRING:
            runtime_error("unable to add a number to string");
            [[fallthrough]];
        default:
            value_assign(result, left);
            return;
    }
}

void value_add_real(ScriptValue* result, const ScriptValue* left, double x) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real + x);
        case VALUE_INT32:
            // The addend is truncated on its own before the sum, the same answer value_add gives
            // for a real on the right: 5 + 2.9 gives 7.
            return set_result_int32(result, left, wrap_add32(left->i32, real_truncate_int32(x)));
        case VALUE_INT64:
            return set_result_int64(result, left, wrap_add64(left->i64, real_truncate_int64(x)));
        case VALUE_STRING:
            runtime_error("unable to add a number to string");
            [[fallthrough]];
        default:
            value_assign(result, left);
            return;
    }
}

void value_add_float(ScriptValue* result, const ScriptValue* left, float f) {
    // Widening a float to a double is exact, so nothing is lost by sharing the real version.
    value_add_real(result, left, f);
}

void value_sub_int(ScriptValue* result, const ScriptValue* left, int32_t n) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real - n);
        case VALUE_INT32:
            return set_result_int32(result, left, wrap_sub32(left->i32, n));
        case VALUE_INT64:
            return set_result_int64(result, left, wrap_sub64(left->i64, n));
        default:
            type_error_with_real("-=", left, n);
            value_assign(result, left);
            return;
    }
}

void value_div_real(ScriptValue* result, const ScriptValue* left, double x) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real / x);
        case VALUE_INT32: {
            // Truncated before the zero test, as in value_div: 7 / 2.9 gives 3, and a divisor of
            // -0.5 becomes 0 and raises the error.
            const int32_t divisor = real_truncate_int32(x);
            if (divisor == 0) break;
            return set_result_int32(result, left, quotient32(left->i32, divisor));
        }
        case VALUE_INT64: {
            const int64_t divisor = real_truncate_int64(x);
            if (divisor == 0) break;
            return set_result_int64(result, left, quotient64(left->i64, divisor));
        }
        default:
            type_error_with_real("/=", left, x);
            value_assign(result, left);
            return;
    }
    divide_by_zero();
    value_assign(result, left);
}

void value_mul_int(ScriptValue* result, const ScriptValue* left, int32_t n) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real * double(n));
        case VALUE_INT32:
            // The factor is a whole number, so the product stays in integers and wraps: 65536 *
            // 65536 gives 0. value_mul_real with 65536.0 finds the product out of range and gives
            // INT32_MIN.
            return set_result_int32(result, left, wrap_mul32(left->i32, n));
        case VALUE_INT64:
            // The factor is widened to 64 bits and no double is involved, so products beyond 2^53
            // stay exact.
            return set_result_int64(result, left, wrap_mul64(left->i64, n));
        default:
            type_error_with_real("*=", left, n);
            value_assign(result, left);
            return;
    }
}

void value_mul_real(ScriptValue* result, const ScriptValue* left, double x) {
    switch (left->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return set_result_real(result, left, left->real * x);
        case VALUE_INT32:
            // Truncation comes after the multiplication: -3 * 1.5 is -4.5 and gives -4.
            return set_result_int32(result, left, real_truncate_int32(double(left->i32) * x));
        case VALUE_INT64:
            return set_result_int64(result, left, real_truncate_int64(double(left->i64) * x));
        default:
            type_error_with_real("*=", left, x);
            value_assign(result, left);
            return;
    }
}

// With a plain number on the left the other operand is converted to a real whatever its kind, so 1
// plus the string "2" gives 3. The conversion is finished before result is written, so result may
// be v. The functions below work the same way.
void real_add_value(ScriptValue* result, double x, const ScriptValue* v) {
    value_set_real(result, x + operand_real(v));
}
void int_add_value(ScriptValue* result, int32_t x, const ScriptValue* v) {
    value_set_real(result, double(x) + operand_real(v));
}
void float_add_value(ScriptValue* result, float x, const ScriptValue* v) {
    value_set_real(result, double(x) + operand_real(v));
}
void int_sub_value(ScriptValue* result, int32_t x, const ScriptValue* v) {
    value_set_real(result, double(x) - operand_real(v));
}
void real_sub_value(ScriptValue* result, double x, const ScriptValue* v) {
    value_set_real(result, x - operand_real(v));
}
void real_mul_value(ScriptValue* result, double x, const ScriptValue* v) {
    value_set_real(result, x * operand_real(v));
}
void int_mul_value(ScriptValue* result, int32_t x, const ScriptValue* v) {
    value_set_real(result, double(x) * operand_real(v));
}
// A zero operand gives an infinity or NaN; the integer division error does not apply, even if v
// holds an integer.
void real_div_value(ScriptValue* result, double x, const ScriptValue* v) {
    value_set_real(result, x / operand_real(v));
}

void value_post_increment(ScriptValue* value, ScriptValue* result) {
    // The old value has to be copied before the switch changes it in place.
    ScriptValue before(*value);
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            value->real += 1.0;
            break;
        case VALUE_INT32:
            value->i32 = wrap_add32(value->i32, 1);
            break;
        case VALUE_INT64:
            value->i64 = wrap_add64(value->i64, 1);
            break;
        default:
            // There is no second operand, so the report shows the same value on both sides.
            value_operator_type_error("++", value, value);
            break;
    }
    // When both pointers name one value the old value is not written back, since that would undo
    // the increment.
    if (result != value) value_assign(result, &before);
}

void text_builder_append_value(ScriptTextBuilder* builder, const ScriptValue* value) {
    int capacity = 256;
    auto* block = static_cast<char*>(MemAlloc(size_t(capacity), "Files/Code/Code_Main", 0, true));
    if (block == nullptr) return;
    char* cursor = block;
    // The cursor, block and capacity go in by address so that the call can update them. Only
    // `block` is used afterwards, for both the append and the free, because it is the pointer that
    // stays current.
    value_to_text(&cursor, &block, &capacity, value);
    text_builder_append(builder, block);
    MemFree(block);
}

// Builds the text of both operands for the message. A builder that received nothing has null data,
// so an empty string is substituted before it reaches %s.
void value_operator_type_error(const char* op, const ScriptValue* left, const ScriptValue* right) {
    ScriptTextBuilder left_text = {}, right_text = {};
    text_builder_append_value(&left_text, left);
    text_builder_append_value(&right_text, right);
    runtime_error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op,
                  left_text.data != nullptr ? left_text.data : "", int(left->kind_of()),
                  right_text.data != nullptr ? right_text.data : "", int(right->kind_of()));
    // Both builders own their text and must outlive the runtime_error call that prints it.
    text_builder_free(&left_text);
    text_builder_free(&right_text);
}

// ---- C++ surface ----

namespace value_arithmetic {
// These overloads start from a fresh value and let the matching function fill it. A double on the
// right or left picks the plain-number version, so no temporary value is built for it.
ScriptValue add(const ScriptValue& a, const ScriptValue& b) {
    ScriptValue r;
    value_add(&r, &a, &b);
    return r;
}
ScriptValue subtract(const ScriptValue& a, const ScriptValue& b) {
    ScriptValue r;
    value_sub(&r, &a, &b);
    return r;
}
ScriptValue multiply(const ScriptValue& a, const ScriptValue& b) {
    ScriptValue r;
    value_mul(&r, &a, &b);
    return r;
}
ScriptValue divide(const ScriptValue& a, const ScriptValue& b) {
    ScriptValue r;
    value_div(&r, &a, &b);
    return r;
}
ScriptValue add(const ScriptValue& a, double b) {
    ScriptValue r;
    value_add_real(&r, &a, b);
    return r;
}
ScriptValue multiply(const ScriptValue& a, double b) {
    ScriptValue r;
    value_mul_real(&r, &a, b);
    return r;
}
ScriptValue divide(const ScriptValue& a, double b) {
    ScriptValue r;
    value_div_real(&r, &a, b);
    return r;
}
// The number is on the left here, so the answer is a plain real and takes neither kind nor flags
// from b.
ScriptValue add(double a, const ScriptValue& b) {
    ScriptValue r;
    real_add_value(&r, a, &b);
    return r;
}
ScriptValue subtract(double a, const ScriptValue& b) {
    ScriptValue r;
    real_sub_value(&r, a, &b);
    return r;
}
ScriptValue multiply(double a, const ScriptValue& b) {
    ScriptValue r;
    real_mul_value(&r, a, &b);
    return r;
}
ScriptValue divide(double a, const ScriptValue& b) {
    ScriptValue r;
    real_div_value(&r, a, &b);
    return r;
}
}  // namespace value_arithmetic

ScriptValue& ScriptValue::operator+=(const ScriptValue& right) {
    return *value_add_assign(this, &right);
}
ScriptValue& ScriptValue::operator-=(const ScriptValue& right) {
    // Result and left are the same value; this works because value_sub computes the difference and
    // saves the kind before writing.
    value_sub(this, this, &right);
    return *this;
}
ScriptValue& ScriptValue::operator*=(const ScriptValue& right) {
    return *value_mul_assign(this, &right);
}
ScriptValue& ScriptValue::operator/=(const ScriptValue& right) {
    value_div(this, this, &right);
    return *this;
}
ScriptValue& ScriptValue::operator+=(double right) {
    value_add_real(this, this, right);
    return *this;
}
ScriptValue& ScriptValue::operator-=(double right) {
    // The number is wrapped in a real value and takes the general path, so an int32 10 -= 2.9
    // truncates to 10 - 2 = 8.
    const ScriptValue r(right);
    value_sub(this, this, &r);
    return *this;
}
ScriptValue& ScriptValue::operator*=(double right) {
    value_mul_real(this, this, right);
    return *this;
}
ScriptValue& ScriptValue::operator/=(double right) {
    value_div_real(this, this, right);
    return *this;
}
ScriptValue& ScriptValue::operator++() {
    // The prefix form shares the postfix code and discards the old value.
    ScriptValue before;
    value_post_increment(this, &before);
    return *this;
}
ScriptValue ScriptValue::operator++(int) {
    ScriptValue before;
    value_post_increment(this, &before);
    return before;
}

namespace value_arithmetic {
namespace {
// Maps each operator to the interpreter's opcode. Note that int_div goes to kRem and mod to kMod.
// The return after the switch only serves a value outside the enumeration.
uint8_t opcode_of(Instruction op) {
    switch (op) {
        case Instruction::mod:
            return bytecode::kMod;
        case Instruction::int_div:
            return bytecode::kRem;
        case Instruction::bit_and:
            return bytecode::kAnd;
        case Instruction::bit_or:
            return bytecode::kOr;
        case Instruction::bit_xor:
            return bytecode::kXor;
        case Instruction::shift_left:
            return bytecode::kShl;
        case Instruction::shift_right:
            return bytecode::kShr;
        case Instruction::negate:
            return bytecode::kNeg;
        case Instruction::complement:
            return bytecode::kNot;
    }
    return bytecode::kNot;
}
// The instruction word with value items on both sides.
uint32_t value_word(Instruction op) {
    // The opcode sits in bits 24 to 31 and the two operand types in bits 20 to 23 and 16 to 19;
    // the low 16 bits stay zero. Each part is widened to uint32_t first so that the shifts are
    // unsigned.
    return uint32_t(opcode_of(op)) << 24 | uint32_t(bytecode::kVar) << 20 | uint32_t(bytecode::kVar) << 16;
}
void raise_instruction_error(const char* text) {
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    runtime_error("%s", text);
}
}  // namespace

ScriptValue binary(Instruction op, const ScriptValue& a, const ScriptValue& b) {
    // The instruction works on copies, so whatever it does to its operands does not reach a or b.
    ScriptValue left(a), right(b), result;
    // A false return means no result was produced, and the left operand is given back in its
    // place.
    if (!bytecode::binary(value_word(op), left, right, result, raise_instruction_error)) return left;
    return result;
}
ScriptValue unary(Instruction op, const ScriptValue& a) {
    // A failed instruction leaves its operand as it was.
    ScriptValue item(a);
    // The answer replaces the copy in place, so the same variable is returned whether or not the
    // instruction applied.
    bytecode::unary(value_word(op), item, raise_instruction_error);
    return item;
}
}  // namespace value_arithmetic
