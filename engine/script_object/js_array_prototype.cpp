// The Array prototype's members and the builder of the Array prototype and constructor.

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/code/argument_getters.h"
#include "engine/script_object/js_array.h"
#include "engine/script_object/js_compare.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

namespace {

constexpr uint32_t JS_ARRAY_PROTOTYPE_ELEMENT_ATTRIBUTES = JS_WRITABLE | JS_CONFIGURABLE;

// The decimal name of an index.
struct index_name {
    explicit index_name(uint32_t index) { std::snprintf(text, sizeof text, "%u", index); }
    char text[32];
};

bool unwinding() {
    return JS_ExceptionUnwinding();
}

VQObjectBase* this_object(CInstance* self) {
    VQObjectBase* object = js_this(self);
    if (object == nullptr) JS_ThrowTypeError("NoMessage");
    return object;
}

// The element store of an Array this; a TypeError for anything else.
VQObjectBase* this_store(CInstance* self) {
    VQObjectBase* object = js_this(self);
    VQObjectBase* store = JS_ClassIs(object, "Array") ? JS_ElementStore(object) : nullptr;
    if (store == nullptr) JS_ThrowTypeError("NoMessage");
    return store;
}

uint32_t length_of(VQObjectBase* object) {
    ScriptValue length;
    JS_Get(object, &length, "length");
    return arg_uint32(&length, 0);
}

int32_t int_argument(int argc, ScriptValue* args, int i) {
    ScriptValue value = JS_Argument(argc, args, i);
    return arg_int32(&value, 0);
}

void get(VQObjectBase* object, uint32_t index, ScriptValue* out) {
    JS_Get(object, out, index_name(index).text);
}

bool present(VQObjectBase* object, uint32_t index) {
    ScriptValue value;
    JS_GetProperty(object, &value, index_name(index).text);
    return value.kind_of() != VALUE_UNSET;
}

void put(VQObjectBase* object, const char* name, const ScriptValue& value) {
    JS_Put(object, &value, name, false);
}

void put(VQObjectBase* object, uint32_t index, const ScriptValue& value) {
    put(object, index_name(index).text, value);
}

void put_length(VQObjectBase* object, uint32_t length) {
    put(object, "length", ScriptValue(double(length)));
}

// [[Delete]] with strict set.
void remove(VQObjectBase* object, uint32_t index) {
    const index_name name(index);
    ScriptValue out;
    for (VQObjectBase* p = object; p != nullptr; p = p->prototype()) {
        if (void* routine = JS_OwnPointer(p, "[[Delete]]")) {
            reinterpret_cast<DeleteRoutine>(routine)(object, &out, name.text, true);
            return;
        }
    }
    JS_DeleteProperty(object, &out, name.text, true);
}

// Defines a copy of the value (attributes 7) as element `index` of a new array.
void define_element(VQObjectBase* array, uint32_t index, const ScriptValue& value) {
    ScriptValue descriptor = value;
    descriptor.flags = JS_ATTRIBUTES;
    JS_DefineOwnProperty(array, index_name(index).text, &descriptor, false);
}

// Relative position of slice and splice.
uint32_t relative(int32_t r, uint32_t length) {
    if (r < 0) {
        const int64_t p = int64_t(length) + r;
        return p > 0 ? uint32_t(p) : 0;
    }
    return uint32_t(r) < length ? uint32_t(r) : length;
}

bool is_hole(const ScriptValue& value) {
    return value.kind_of() == VALUE_UNSET;
}

// join and toLocaleString: the element texts with the separator, none after an absent element.
template <typename ElementText>
void join_elements(ScriptValue& result, VQObjectBase* object, const std::string& separator,
                   ElementText element_text) {
    const uint32_t length = length_of(object);
    std::string text;
    bool previous_absent = false;
    for (uint32_t k = 0; k < length; ++k) {
        if (k > 0 && !previous_absent) text += separator;
        ScriptValue element;
        get(object, k, &element);
        if (unwinding()) return;
        previous_absent = element.kind_of() == VALUE_UNSET;
        if (previous_absent) continue;
        const uint32_t kind = element.kind_of();
        if (kind == VALUE_UNDEFINED || kind == VALUE_NULL) continue;
        if (!element_text(element, text)) return;
    }
    result = text.c_str();
}

bool append_text(const ScriptValue& value, std::string& text, const char* message) {
    ScriptValue converted;
    const int status = JS_ToString(&converted, &value);
    if (status == 1) JS_ThrowTypeError(message);
    if (status != 0) return false;
    text += value_get_text(&converted);
    return true;
}

}  // namespace

void JS_Array_prototype_toString(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                 ScriptValue* args) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    ScriptValue join;
    JS_Get(object, &join, "join");
    if (unwinding()) return;
    if (JS_IsCallable(&join)) {
        JS_CallFunction(object, &result, join.object, 0, nullptr);
        return;
    }
    JS_Object_prototype_toString(result, self, other, argc, args);
}

void JS_Array_prototype_join(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    std::string separator = ",";
    if (argc > 0) {
        separator.clear();
        if (!append_text(args[0], separator, "Array.join : toString on seperator caused exception")) return;
    }
    join_elements(result, object, separator, [](const ScriptValue& element, std::string& text) {
        return append_text(element, text, "Array.join : toString on element caused exception");
    });
}

void JS_Array_prototype_toLocaleString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    join_elements(result, object, ",", [](const ScriptValue& element, std::string& text) {
        ScriptValue wrapped;
        const int status = F_JS_ToObject(&wrapped, &element);
        if (status == 1) JS_ThrowTypeError("Array.toLocaleString : toString on element caused exception");
        if (status != 0) return false;
        ScriptValue method;
        JS_Get(wrapped.object, &method, "toLocaleString");
        if (unwinding()) return false;
        if (!JS_IsCallable(&method)) return true;
        ScriptValue called;
        if (JS_CallFunction(wrapped.object, &called, method.object, 0, nullptr) != 0) return false;
        const char* piece = arg_string(&called, 0);
        if (piece != nullptr) text += piece;
        return true;
    });
}

void JS_Array_prototype_concat(ScriptValue& result, CInstance* self, CInstance*, int argc,
                               ScriptValue* args) {
    JS_NewArray(&result, 0, nullptr);
    VQObjectBase* target = JS_ElementStore(result.object);
    uint32_t n = 0;
    ScriptValue this_value;
    if (js_this(self) != nullptr) JS_SetObject(&this_value, js_this(self));
    for (int i = -1; i < argc; ++i) {
        const ScriptValue& item = i < 0 ? this_value : args[i];
        if (JS_IsObjectValue(&item) && JS_ClassIs(item.object, "Array")) {
            VQObjectBase* store = JS_ElementStore(item.object);
            const int32_t capacity = store != nullptr ? store->slot_capacity : 0;
            for (int32_t k = 0; k < capacity; ++k) {
                ScriptValue element = store->slots[k];
                if (is_hole(element)) continue;
                if (!JS_ArrayStoreElement(target, n++, &element)) return;
            }
            continue;
        }
        ScriptValue text;
        const int status = JS_ToString(&text, &item);
        if (status == 1) JS_ThrowTypeError("Array.concat : toString on element caused exception");
        if (status != 0) return;
        if (!JS_ArrayStoreElement(target, n++, &text)) return;
    }
}

void JS_Array_prototype_pop(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    const uint32_t length = length_of(object);
    value_set_undefined(&result);
    if (length == 0) return;
    get(object, length - 1, &result);
    if (unwinding()) return;
    remove(object, length - 1);
    if (unwinding()) return;
    put_length(object, length - 1);
}

void JS_Array_prototype_push(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    uint32_t n = length_of(object);
    for (int i = 0; i < argc; ++i) {
        put(object, n++, args[i]);
        if (unwinding()) return;
    }
    result = double(n);
    put_length(object, n);
}

void JS_Array_prototype_reverse(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    const uint32_t length = length_of(object);
    for (uint32_t lower = 0; lower < length / 2; ++lower) {
        const uint32_t upper = length - lower - 1;
        ScriptValue lower_value;
        ScriptValue upper_value;
        get(object, lower, &lower_value);
        get(object, upper, &upper_value);
        const bool lower_present = present(object, lower);
        const bool upper_present = present(object, upper);
        if (lower_present && upper_present) {
            put(object, upper, lower_value);
            put(object, lower, upper_value);
        } else if (lower_present) {
            put(object, upper, lower_value);
            remove(object, lower);
        } else if (upper_present) {
            put(object, lower, upper_value);
            remove(object, upper);
        }
        if (unwinding()) return;
    }
    JS_SetObject(&result, object);
}

void JS_Array_prototype_shift(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    const uint32_t length = length_of(object);
    value_set_undefined(&result);
    if (length == 0) {
        put_length(object, 0);
        return;
    }
    get(object, 0, &result);
    for (uint32_t k = 1; k < length; ++k) {
        if (present(object, k)) {
            ScriptValue value;
            get(object, k, &value);
            put(object, k - 1, value);
        } else {
            remove(object, k - 1);
        }
        if (unwinding()) return;
    }
    remove(object, length - 1);
    if (unwinding()) return;
    put_length(object, length - 1);
}

void JS_Array_prototype_unshift(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    VQObjectBase* store = this_store(self);
    if (store == nullptr) return;
    const int64_t count = int64_t(store->slot_count) + argc;
    if (count > JS_ELEMENT_LIMIT) {
        JS_ThrowRangeError("Unable to resize array");
        return;
    }
    result = double(count);
    if (argc == 0) return;
    const int32_t old_count = store->slot_count;
    if (count > store->slot_capacity) store->set_capacity(int32_t(count));
    for (int32_t k = old_count - 1; k >= 0; --k) {
        store->slots[k + argc] = std::move(store->slots[k]);
        store->slots[k].kind = VALUE_UNSET;
    }
    store->slot_count = int32_t(count);
    // Element attributes, not the argument's own bits, which would leave the element read-only.
    for (int i = 0; i < argc; ++i) JS_SetSlot(store, i, &args[i], JS_ARRAY_PROTOTYPE_ELEMENT_ATTRIBUTES);
}

void JS_Array_prototype_slice(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    JS_NewArray(&result, 0, nullptr);
    VQObjectBase* array = result.object;
    const uint32_t length = length_of(object);
    const uint32_t first = argc > 0 ? relative(int_argument(argc, args, 0), length) : 0;
    const uint32_t final = argc > 1 ? relative(int_argument(argc, args, 1), length) : length;
    for (uint32_t k = first; k < final; ++k) {
        if (!present(object, k)) continue;
        ScriptValue value;
        get(object, k, &value);
        if (unwinding()) return;
        define_element(array, k - first, value);
        if (unwinding()) return;
    }
}

void JS_Array_prototype_splice(ScriptValue& result, CInstance* self, CInstance*, int argc,
                               ScriptValue* args) {
    VQObjectBase* object = this_object(self);
    if (object == nullptr) return;
    JS_NewArray(&result, 0, nullptr);
    VQObjectBase* removed = result.object;
    const uint32_t length = length_of(object);
    const uint32_t start = relative(int_argument(argc, args, 0), length);
    int32_t wanted = int_argument(argc, args, 1);
    if (wanted < 0) wanted = 0;
    const uint32_t deleted = uint32_t(wanted) < length - start ? uint32_t(wanted) : length - start;
    const uint32_t items = argc > 2 ? uint32_t(argc - 2) : 0;
    for (uint32_t i = 0; i < deleted; ++i) {
        if (!present(object, start + i)) continue;
        ScriptValue value;
        get(object, start + i, &value);
        if (unwinding()) return;
        define_element(removed, i, value);
    }
    auto move = [object](uint32_t from, uint32_t to) {
        if (present(object, from)) {
            ScriptValue value;
            get(object, from, &value);
            put(object, to, value);
        } else {
            remove(object, to);
        }
        return !unwinding();
    };
    if (items < deleted) {
        for (uint32_t k = start; k < length - deleted; ++k)
            if (!move(k + deleted, k + items)) return;
        for (uint32_t k = length; k > length - deleted + items; --k) {
            remove(object, k - 1);
            if (unwinding()) return;
        }
    } else if (items > deleted) {
        for (uint32_t k = length - deleted; k > start; --k)
            if (!move(k + deleted - 1, k + items - 1)) return;
    }
    for (uint32_t j = 0; j < items; ++j) {
        put(object, start + j, args[j + 2]);
        if (unwinding()) return;
    }
    put_length(object, length - deleted + items);
}

void JS_Array_prototype_indexOf(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    result = -1.0;
    VQObjectBase* store = this_store(self);
    if (store == nullptr) return;
    const uint32_t count = uint32_t(store->slot_count);
    if (count == 0) return;
    const ScriptValue& search = JS_Argument(argc, args, 0);
    for (uint32_t i = argc > 1 ? uint32_t(int_argument(argc, args, 1)) : 0; i < count; ++i) {
        if (JS_StrictEquals(&search, &store->slots[i])) {
            result = double(i);
            return;
        }
    }
}

void JS_Array_prototype_lastIndexOf(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                    ScriptValue* args) {
    result = -1.0;
    VQObjectBase* store = this_store(self);
    if (store == nullptr) return;
    const int32_t count = store->slot_count;
    if (count == 0) return;
    const ScriptValue& search = JS_Argument(argc, args, 0);
    int32_t i = argc > 1 ? int_argument(argc, args, 1) : count - 1;
    // A start past the end begins at the last element.
    if (i >= count) i = count - 1;
    for (; i >= 0; --i) {
        if (JS_StrictEquals(&search, &store->slots[i])) {
            result = double(i);
            return;
        }
    }
}

namespace {

enum class Walk { every, some, for_each, map, filter };

void walk(Walk kind, const char* name, ScriptValue& result, CInstance* self, int argc, ScriptValue* args) {
    const std::string member = std::string("Array.prototype().") + name;
    switch (kind) {
        case Walk::every:
            JS_SetBool(&result, false);
            break;
        case Walk::some:
            JS_SetBool(&result, true);
            break;
        default:
            value_set_undefined(&result);
    }
    VQObjectBase* store = this_store(self);
    if (store == nullptr) return;
    VQObjectBase* array = js_this(self);
    const int32_t count = store->slot_count;
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError(("Could not call comparison function from " + member).c_str());
        return;
    }
    VQObjectBase* callback = args[0].object;
    VQObjectBase* this_arg = argc > 1 && JS_IsObjectValue(&args[1]) ? args[1].object : nullptr;
    VQObjectBase* made = nullptr;
    if (kind == Walk::map || kind == Walk::filter) {
        JS_NewArray(&result, 0, nullptr);
        made = result.object;
    }
    for (int32_t i = 0; i < count; ++i) {
        // A callback may shrink the array: slots past the count read as holes, the room stays.
        if (i >= store->slot_count || is_hole(store->slots[i])) continue;
        ScriptValue call_args[3];
        call_args[0] = store->slots[i];
        call_args[1] = double(i);
        JS_SetObject(&call_args[2], array);
        ScriptValue called;
        const int status = JS_CallFunction(this_arg, &called, callback, 3, call_args);
        if (status == 1) JS_ThrowTypeError(("Type error occurred in function called by " + member).c_str());
        if (status != 0) return;
        switch (kind) {
            case Walk::every:
                if (!JS_ToBoolean(&called)) return;
                break;
            case Walk::some:
                if (JS_ToBoolean(&called)) return;
                break;
            case Walk::for_each:
                break;
            case Walk::map: {
                ScriptValue descriptor = called;
                descriptor.flags = JS_ATTRIBUTES;
                JS_ArrayPut(made, &descriptor, index_name(uint32_t(i)).text);
                break;
            }
            case Walk::filter:
                if (JS_ToBoolean(&called)) {
                    ScriptValue descriptor = call_args[0];
                    descriptor.flags = JS_ATTRIBUTES;
                    JS_ArrayPut(made, &descriptor,
                                index_name(uint32_t(JS_ElementStore(made)->slot_count)).text);
                }
                break;
        }
        if (unwinding()) return;
    }
    if (kind == Walk::every) JS_SetBool(&result, true);
    if (kind == Walk::some) JS_SetBool(&result, false);
    VQObjectBase* made_store = made != nullptr ? JS_ElementStore(made) : nullptr;
    if (kind == Walk::map && made_store->slot_count < count) {
        // Trailing holes keep the length.
        if (count > made_store->slot_capacity) made_store->set_capacity(count);
        made_store->slot_count = count;
    }
}

void reduce(bool from_right, ScriptValue& result, CInstance* self, int argc, ScriptValue* args) {
    const std::string member = from_right ? "Array.prototype().reduceRight" : "Array.prototype().reduce";
    value_set_undefined(&result);
    VQObjectBase* store = this_store(self);
    if (store == nullptr) return;
    VQObjectBase* array = js_this(self);
    const int32_t count = store->slot_count;
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError(("Could not call comparison function from " + member).c_str());
        return;
    }
    ScriptValue accumulator;
    int32_t i = from_right ? count - 1 : 0;
    if (argc > 1) {
        accumulator = args[1];
    } else {
        if (count == 0) {
            JS_ThrowTypeError("Reduce of empty array with no initial value");
            return;
        }
        accumulator = store->slots[i];
        i += from_right ? -1 : 1;
    }
    for (; i >= 0 && i < count; i += from_right ? -1 : 1) {
        if (i >= store->slot_count || is_hole(store->slots[i])) continue;
        ScriptValue call_args[4];
        call_args[0] = accumulator;
        call_args[1] = store->slots[i];
        call_args[2] = double(i);
        JS_SetObject(&call_args[3], array);
        ScriptValue called;
        const int status = JS_CallFunction(nullptr, &called, args[0].object, 4, call_args);
        if (status == 1) JS_ThrowTypeError(("Type error occurred in function called by " + member).c_str());
        if (status != 0) return;
        accumulator = called;
    }
    result = accumulator;
}

// Sort abort codes: a conversion was impossible, an exception is pending.
constexpr int SORT_NOT_CONVERTED = -5;
constexpr int SORT_EXCEPTION = -4;

int sort_code(int status) {
    if (status == 1) return SORT_NOT_CONVERTED;
    if (status == 2) return SORT_EXCEPTION;
    return 0;
}

int compare_default(const ScriptValue* comparison, const ScriptValue& a, const ScriptValue& b) {
    (void)comparison;
    if (a.kind_of() == VALUE_UNDEFINED) return 1;
    if (b.kind_of() == VALUE_UNDEFINED) return -1;
    ScriptValue ta;
    ScriptValue tb;
    int status = JS_ToString(&ta, &a);
    if (status == 0) status = JS_ToString(&tb, &b);
    if (status != 0) return sort_code(status);
    const int c = std::strcmp(value_get_text(&ta), value_get_text(&tb));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compare_user(const ScriptValue* comparison, const ScriptValue& a, const ScriptValue& b) {
    if (!JS_IsObjectValue(comparison)) return SORT_NOT_CONVERTED;
    ScriptValue call_args[2] = {a, b};
    ScriptValue called;
    const int status = JS_CallFunction(nullptr, &called, comparison->object, 2, call_args);
    if (status != 0) return sort_code(status);
    double number = 0;
    switch (called.kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            number = called.real;
            break;
        case VALUE_INT32:
            number = called.i32;
            break;
        case VALUE_INT64:
            number = double(called.i64);
            break;
        default:
            break;
    }
    const auto truncated = int32_t(number);
    return truncated < 0 ? -1 : (truncated > 0 ? 1 : 0);
}

using Compare = int (*)(const ScriptValue*, const ScriptValue&, const ScriptValue&);

void swap_slots(VQObjectBase* store, int32_t i, int32_t j) {
    std::swap(store->slots[i], store->slots[j]);
}

// Quicksort on the slots around the middle value; the slots are read through the store each time,
// since a comparison may grow the array. Recurses into the smaller part only.
int quick_sort(VQObjectBase* store, int32_t lo, int32_t hi, const ScriptValue* comparison, Compare compare) {
    while (lo < hi) {
        swap_slots(store, lo, lo + (hi - lo) / 2);
        int32_t last = lo;
        for (int32_t j = lo + 1; j <= hi; ++j) {
            const ScriptValue candidate = store->slots[j];
            const ScriptValue pivot = store->slots[lo];
            const int r = compare(comparison, candidate, pivot);
            if (r == SORT_EXCEPTION || r == SORT_NOT_CONVERTED) return r;
            if (r < 0) swap_slots(store, ++last, j);
        }
        swap_slots(store, lo, last);
        int r = 0;
        if (last - lo < hi - last) {
            r = quick_sort(store, lo, last - 1, comparison, compare);
            lo = last + 1;
        } else {
            r = quick_sort(store, last + 1, hi, comparison, compare);
            hi = last - 1;
        }
        if (r != 0) return r;
    }
    return 0;
}

}  // namespace

void JS_Array_prototype_every(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    walk(Walk::every, "every", result, self, argc, args);
}
void JS_Array_prototype_some(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    walk(Walk::some, "some", result, self, argc, args);
}
void JS_Array_prototype_forEach(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    walk(Walk::for_each, "forEach", result, self, argc, args);
}
void JS_Array_prototype_map(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    walk(Walk::map, "map", result, self, argc, args);
}
void JS_Array_prototype_filter(ScriptValue& result, CInstance* self, CInstance*, int argc,
                               ScriptValue* args) {
    walk(Walk::filter, "filter", result, self, argc, args);
}
void JS_Array_prototype_reduce(ScriptValue& result, CInstance* self, CInstance*, int argc,
                               ScriptValue* args) {
    reduce(false, result, self, argc, args);
}
void JS_Array_prototype_reduceRight(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                    ScriptValue* args) {
    reduce(true, result, self, argc, args);
}

void JS_Array_prototype_sort(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* store = this_store(self);
    if (store == nullptr) return;
    Compare compare = compare_default;
    if (argc > 0) {
        if (!JS_IsCallable(&args[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype().sort");
            return;
        }
        compare = compare_user;
    }
    const int r = quick_sort(store, 0, store->slot_count - 1, argc > 0 ? &args[0] : nullptr, compare);
    if (r == SORT_EXCEPTION) return;
    if (r == SORT_NOT_CONVERTED) {
        JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype().sort.");
        return;
    }
    JS_SetObject(&result, js_this(self));
}

void JS_Array_Init() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    js_realm().array_prototype = prototype;
    js_realm().array_put_element = JS_ArrayPutElement;
    prototype->set_class_name("[[Array]]");
    prototype->flags |= 1;
    prototype->set_prototype(js_realm().object_prototype);
    const uint32_t method = JS_WRITABLE | JS_CONFIGURABLE;
    const struct {
        const char* name;
        TRoutine routine;
        int32_t length;
    } members[] = {
        {"toString", JS_Array_prototype_toString, 0},
        {"toLocaleString", JS_Array_prototype_toLocaleString, 0},
        {"concat", JS_Array_prototype_concat, 1},
        {"join", JS_Array_prototype_join, 0},
        {"pop", JS_Array_prototype_pop, 0},
        {"push", JS_Array_prototype_push, 1},
        {"reverse", JS_Array_prototype_reverse, 0},
        {"shift", JS_Array_prototype_shift, 0},
        {"slice", JS_Array_prototype_slice, 2},
        {"sort", JS_Array_prototype_sort, 1},
        {"splice", JS_Array_prototype_splice, 2},
        {"unshift", JS_Array_prototype_unshift, 1},
        {"indexOf", JS_Array_prototype_indexOf, 1},
        {"lastIndexOf", JS_Array_prototype_lastIndexOf, 1},
        {"every", JS_Array_prototype_every, 1},
        {"some", JS_Array_prototype_some, 1},
        {"forEach", JS_Array_prototype_forEach, 1},
        {"map", JS_Array_prototype_map, 1},
        {"filter", JS_Array_prototype_filter, 1},
        {"reduce", JS_Array_prototype_reduce, 1},
        {"reduceRight", JS_Array_prototype_reduceRight, 1},
    };
    for (const auto& member : members)
        JS_AddMethod(prototype, member.name, member.routine, member.length, method);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_Array_Construct, 0);
    JS_AddMethod(constructor.object, "isArray", JS_Array_isArray, 0, 0);
    JS_SetOwnPointer(constructor.object, "[[Construct]]", reinterpret_cast<const void*>(&JS_Array_Construct));
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    JS_SetSlot(constructor.object, 0, &made, 0);
    JS_SetGlobal("Array", &constructor, 0);
}
