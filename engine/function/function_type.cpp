/*
 * Implements the kind tests, conversions and array routines that scripts call on values. Each
 * routine reads its operands from args and leaves its answer in result. The array_set family
 * stores through store_element, which creates missing storage, and its two-index forms first fold
 * row and column into one index, so both forms share one access path. Reads outside an array's
 * bounds and wrong arguments are either reported through runtime_error or answered quietly,
 * depending on the routine.
 */
#include "engine/function/function_type.h"

#include <cstring>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/error_channel.h"
#include "engine/code/script_value.h"
#include "engine/code/value_compare.h"
#include "engine/code/value_conversions.h"
#include "engine/code/value_text.h"

namespace {

// Answers with the reals 1.0 and 0.0, not with a bool value as array_equals does.
void kind_test(ScriptValue& result, ScriptValue* args, uint32_t kind) {
    result_set_real(result, args[0].kind == kind ? 1.0 : 0.0);
}

bool is_array_value(const ScriptValue& v) {
    return v.kind_of() == VALUE_ARRAY;
}

// Row 0, column 5 gives 5, the same element as the single index 5; row 2, column 3 gives two
// strides plus 3. The row is widened to 64 bits first so that the multiplication itself cannot
// overflow int32.
int32_t element_index(int32_t row, int32_t column) {
    return int32_t(int64_t(row) * ARRAY_INDEX_STRIDE + column);
}

// Checks shared by the array writers; false after a fatal report.
bool check_array_set(int argc, ScriptValue* args, const char* name, int needed) {
    // The count is tested first, so args[0] is not read when there are no arguments. A wrong first
    // argument is reported before a wrong count.
    if (argc < 1 || !is_array_value(args[0])) {
        runtime_error("%s :: argument 0 is not an array", name);
        return false;
    }
    // The count must match exactly; surplus arguments are refused too.
    if (argc != needed) {
        runtime_error("%s :: takes %d arguments", name, needed);
        return false;
    }
    return true;
}

// Stores into the array a value refers to; an array without storage gets its storage first.
void store_element(ScriptValue* array, const ScriptValue* source, int32_t index) {
    if (array->array == nullptr) array->array = shared_array_new(array);
    array_set_element(array, source, index);
}

}  // namespace

BUILTIN_ROUTINE(is_bool) {
    kind_test(result, args, VALUE_BOOL);
}
// Int32, int64 and bool values answer 0 here, although they hold numbers as well.
BUILTIN_ROUTINE(is_real) {
    kind_test(result, args, VALUE_REAL);
}
BUILTIN_ROUTINE(is_string) {
    kind_test(result, args, VALUE_STRING);
}
BUILTIN_ROUTINE(is_array) {
    kind_test(result, args, VALUE_ARRAY);
}
BUILTIN_ROUTINE(is_undefined) {
    kind_test(result, args, VALUE_UNDEFINED);
}
BUILTIN_ROUTINE(is_int32) {
    kind_test(result, args, VALUE_INT32);
}
BUILTIN_ROUTINE(is_int64) {
    kind_test(result, args, VALUE_INT64);
}
BUILTIN_ROUTINE(is_ptr) {
    kind_test(result, args, VALUE_PTR);
}
BUILTIN_ROUTINE(is_vec3) {
    kind_test(result, args, VALUE_VEC3);
}
BUILTIN_ROUTINE(is_vec4) {
    kind_test(result, args, VALUE_VEC4);
}
BUILTIN_ROUTINE(is_matrix) {
    kind_test(result, args, VALUE_VEC44);
}

BUILTIN_ROUTINE(typeof) {
    result_set_text(result, value_kind_name(&args[0]));
}

// A value that is already a real is taken straight from its field; the other kinds go through
// value_to_real.
BUILTIN_ROUTINE(real) {
    result_set_real(result, args[0].kind == VALUE_REAL ? args[0].real : value_to_real(&args[0]));
}

BUILTIN_ROUTINE(string) {
    // The buffer belongs to this routine, which frees it only after the result has been set from
    // it. When no text comes back, the answer is an empty string.
    char* text = math_value_to_new_text(&args[0]);
    result_set_text(result, text != nullptr ? text : "");
    if (text != nullptr) MemFree(text);
}

BUILTIN_ROUTINE(int64) {
    result_set_int64(result, value_to_int64(&args[0]));
}

BUILTIN_ROUTINE(ptr) {
    const uintptr_t p = value_to_pointer(&args[0]);
    // The reset has to come first, as it would otherwise wipe the pointer and the kind set below.
    value_set_undefined(&result);
    result.ptr = reinterpret_cast<void*>(p);
    result.kind = VALUE_PTR;
}

// Length of row 0. A value that is no array, an array without storage and one without rows all
// answer 0.
BUILTIN_ROUTINE(array_length_1d) {
    const SharedArray* a = is_array_value(args[0]) ? args[0].array : nullptr;
    result_set_real(result, (a != nullptr && a->row_count > 0) ? a->rows[0].length : 0);
}

BUILTIN_ROUTINE(array_length_2d) {
    const SharedArray* a = is_array_value(args[0]) ? args[0].array : nullptr;
    const int32_t n = arg_int32(args, 1);
    // A row outside the array answers 0 instead of raising an error: with 3 rows, n = 3 and n = -1
    // both give 0.
    result_set_real(result, (a != nullptr && n >= 0 && n < a->row_count) ? a->rows[n].length : 0);
}

BUILTIN_ROUTINE(array_height_2d) {
    // A call with other than one argument is treated like a value that is no array and answers 0.
    const SharedArray* a = (argc == 1 && is_array_value(args[0])) ? args[0].array : nullptr;
    result_set_real(result, a != nullptr ? a->row_count : 0);
}

BUILTIN_ROUTINE(array_get) {
    if (args[0].kind != VALUE_ARRAY || args[0].array == nullptr) return;
    const int32_t i = arg_int32(args, 1);
    // Cleared before the read, so that a flag left by an earlier access is not reported as an
    // error of this one. A read that fails without raising the flag ends quietly.
    array_index_error().flag = 0;
    if (!value_get_indexed(&result, &args[0], i) && array_index_error().flag != 0) {
        runtime_error("array_get :: Index [%d,%d] out of range [%d,%d]", array_index_error().row,
                      array_index_error().column, array_index_error().row_count,
                      array_index_error().row_length);
    }
}

BUILTIN_ROUTINE(array_set) {
    if (!check_array_set(argc, args, "array_set", 3)) return;
    store_element(&args[0], &args[2], arg_int32(args, 1));
}

// Stores like array_set, then answers with the value just stored.
BUILTIN_ROUTINE(array_set_pre) {
    if (!check_array_set(argc, args, "array_set", 3)) return;
    store_element(&args[0], &args[2], arg_int32(args, 1));
    value_assign(&result, &args[2]);
}

BUILTIN_ROUTINE(array_set_post) {
    const int32_t i = arg_int32(args, 1);
    // The old element is the answer, so it must be read before the store replaces it.
    value_get_indexed(&result, &args[0], i);
    if (is_array_value(args[0])) store_element(&args[0], &args[2], i);
}

BUILTIN_ROUTINE(array_get_2D) {
    // Unlike the writers, this ends without an error report and leaves result as it was.
    if (argc != 3 || !is_array_value(args[0]) || args[0].array == nullptr) return;
    value_get_indexed(&result, &args[0], element_index(arg_int32(args, 1), arg_int32(args, 2)));
}

BUILTIN_ROUTINE(array_set_2D) {
    if (!check_array_set(argc, args, "array_set_2d", 4)) return;
    store_element(&args[0], &args[3], element_index(arg_int32(args, 1), arg_int32(args, 2)));
}

BUILTIN_ROUTINE(array_set_2D_pre) {
    if (!check_array_set(argc, args, "array_set_2d", 4)) return;
    store_element(&args[0], &args[3], element_index(arg_int32(args, 1), arg_int32(args, 2)));
    value_assign(&result, &args[3]);
}

BUILTIN_ROUTINE(array_set_2D_post) {
    if (!check_array_set(argc, args, "array_set_2d", 4)) return;
    // One index serves both the read and the store, so the two surely address the same element.
    const int32_t index = element_index(arg_int32(args, 1), arg_int32(args, 2));
    value_get_indexed(&result, &args[0], index);
    store_element(&args[0], &args[3], index);
}

BUILTIN_ROUTINE(array_equals) {
    if (argc != 2) return runtime_error("array_equals :: takes 2 arguments");
    if (!is_array_value(args[0])) return runtime_error("array_equals :: argument 0 is not an array");
    if (!is_array_value(args[1])) return runtime_error("array_equals :: argument 1 is not an array");
    const SharedArray* a = args[0].array;
    const SharedArray* b = args[1].array;
    // An array without storage counts as having no rows, so it equals another empty array, and the
    // loop below never touches a null pointer.
    const int32_t rows_a = a != nullptr ? a->row_count : 0;
    const int32_t rows_b = b != nullptr ? b->row_count : 0;
    bool equal = rows_a == rows_b;
    // Stops at the first difference. Rows are compared by length before their items: lengths 2 and
    // 3 differ without an item being looked at.
    for (int32_t r = 0; equal && r < rows_a; ++r) {
        const ArrayRow& ra = a->rows[r];
        const ArrayRow& rb = b->rows[r];
        equal = ra.length == rb.length;
        for (int32_t c = 0; equal && c < ra.length; ++c)
            equal = value_compare(&ra.items[c], &rb.items[c], g_hot.code.comparison_epsilon()) == 0;
    }
    result_set_bool(result, equal);
}

BUILTIN_ROUTINE(array_create) {
    const int32_t n = argc >= 1 ? arg_int32(args, 0) : 0;
    value_set_undefined(&result);
    result.array = shared_array_new(&result);
    result.kind = VALUE_ARRAY;
    // A size of zero or less, or no size at all, still answers an array, only an empty one.
    if (n <= 0) return;
    if (argc >= 2) {
        // Runs downwards, so the first store reaches the highest index and the rest stay below it:
        // n = 3 stores at 2, 1 and 0.
        for (int32_t i = n - 1; i >= 0; --i) array_set_element(&result, &args[1], i);
    } else {
        // Without a fill value a single zero at the last index does the work: n = 4 stores at
        // index 3 only.
        ScriptValue zero(0.0);
        array_set_element(&result, &zero, n - 1);
    }
}

// Arguments are destination, destination index, source, source index and count.
BUILTIN_ROUTINE(array_copy) {
    if (argc != 5) return runtime_error("array_copy :: takes 5 arguments");
    if (!is_array_value(args[0])) return runtime_error("array_copy :: argument 0 is not an array");
    if (!is_array_value(args[2])) return runtime_error("array_copy :: argument 2 is not an array");
    const int32_t di = arg_int32(args, 1);
    const int32_t si = arg_int32(args, 3);
    const int32_t n = arg_int32(args, 4);
    // Also runs downwards: di = 4, si = 0 and n = 3 write 6, 5 and 4. A count of zero or less
    // copies nothing, and where the source has no element the destination keeps its own.
    for (int32_t k = n - 1; k >= 0; --k) {
        const ScriptValue* source = array_element_peek(&args[2], si + k);
        if (source != nullptr) store_element(&args[0], source, di + k);
    }
}
