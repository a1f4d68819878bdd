#include "engine/script_object/js_array.h"

#include <cmath>
#include <cstring>

#include "engine/code/argument_getters.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"

namespace {

constexpr uint32_t ELEMENT_ATTRIBUTES = JS_WRITABLE | JS_CONFIGURABLE;

VQObjectBase* array_store(VQObjectBase* array) {
    if (array == nullptr || !JS_ClassIs(array, "Array")) return nullptr;
    return JS_ElementStore(array);
}

}  // namespace

void JS_NewArray(ScriptValue* out, int32_t count, const ScriptValue* values) {
    if (count < 0) count = 0;
    // Element writes of arrays go through the array's writer (growth by half again, fill rules).
    js_realm().array_put_element = JS_ArrayPutElement;
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* array = made.object;
    array->set_prototype(js_realm().array_prototype);
    array->set_class_name("Array");
    array->set_own_property(JS_ArrayGetOwnProperty);
    JS_SetOwnPointer(array, "[[DefineOwnProperty]]",
                     reinterpret_cast<const void*>(&JS_ArrayDefineOwnProperty));
    ScriptValue length;
    JS_SetObject(&length, JS_NewNativeAccessorPair(JS_ArrayLengthGet, JS_ArrayLengthSet));
    JS_SetOwnValue(array, "length", &length, JS_WRITABLE | JS_CONFIGURABLE);
    VQObjectBase* holder = JS_AllocObject(0, VALUE_UNSET);
    JS_SetOwnValue(holder, "constructor", &made, JS_WRITABLE | JS_CONFIGURABLE);
    holder->set_prototype(js_realm().object_prototype);
    ScriptValue holder_value;
    JS_SetObject(&holder_value, holder);
    JS_SetSlot(array, 0, &holder_value, 0);
    VQObjectBase* store = JS_AllocObject(count, VALUE_UNSET);
    if (values != nullptr) {
        for (int32_t i = 0; i < count; ++i) JS_SetSlot(store, i, &values[i], JS_ATTRIBUTES);
    }
    ScriptValue store_value;
    JS_SetObject(&store_value, store);
    JS_SetSlot(array, 1, &store_value, 0);
    value_assign(out, &made);
}

void JS_ArrayGetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name) {
    int32_t index = 0;
    if (std::strcmp(name, "length") == 0) {
        // The accessor pair itself, so that [[Put]] runs the setter instead of replacing it.
        JS_SetUnset(out);
        if (const ScriptValue* length = JS_FindOwnValue(object, "length")) value_assign(out, length);
        return;
    }
    if (!JS_IsIndexName(name, &index)) {
        JS_OrdinaryGetOwnProperty(object, out, name);
        return;
    }
    VQObjectBase* store = JS_ElementStore(object);
    if (store != nullptr && index < store->slot_count) {
        JS_SetUnset(out);
        value_assign(out, store->get_slot(index));
        return;
    }
    // Past the end the array answers undefined itself, writable so that [[Put]] reaches the store.
    value_set_undefined(out);
    out->flags = JS_ATTRIBUTES;
}

bool JS_ArrayStoreElement(VQObjectBase* store, uint32_t index, const ScriptValue* value) {
    if (store == nullptr) return false;
    if (index >= uint32_t(JS_ELEMENT_LIMIT)) {
        JS_ThrowRangeError("Element index out of range");
        return false;
    }
    if (index >= uint32_t(store->slot_capacity)) {
        int64_t capacity = int64_t(store->slot_capacity) * 3 / 2;
        if (capacity <= int64_t(index)) capacity = int64_t(index) + 1;
        if (capacity > JS_ELEMENT_LIMIT) capacity = JS_ELEMENT_LIMIT;
        store->set_capacity(int32_t(capacity));
    }
    const int32_t i = int32_t(index);
    if (i >= store->slot_count) {
        for (int32_t k = store->slot_count; k + 1 < i; ++k) {
            ScriptValue* slot = store->get_slot(k);
            if (slot->kind_of() == VALUE_UNSET) value_set_undefined(slot);
        }
        store->slot_count = i + 1;
    }
    JS_SetSlot(store, i, value, ELEMENT_ATTRIBUTES);
    return true;
}

void JS_ArrayPutElement(VQObjectBase* array, int32_t index, const ScriptValue* descriptor) {
    if (index < 0) return;
    JS_ArrayStoreElement(JS_ElementStore(array), uint32_t(index), descriptor);
}

void JS_ArrayLengthGet(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* store = array_store(js_this(self));
    result = store != nullptr ? double(uint32_t(store->slot_count)) : 0.0;
}

void JS_ArrayLengthSet(ScriptValue&, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    ScriptValue length;
    if (argc > 0) value_assign(&length, &args[0]);
    const uint32_t n = arg_uint32(&length, 0);
    VQObjectBase* store = array_store(js_this(self));
    if (store == nullptr) return;
    const uint32_t capacity = uint32_t(store->slot_capacity);
    if (n == capacity) return;
    if (n > capacity) {
        if (n > uint32_t(JS_ELEMENT_LIMIT)) {
            JS_ThrowRangeError("Unable to resize array");
            return;
        }
        // Growing fills the new room with undefined; the element count stays.
        const int32_t count = store->slot_count;
        store->set_capacity(int32_t(n));
        for (uint32_t k = capacity; k < n; ++k) value_set_undefined(&store->slots[k]);
        store->slot_count = count;
        return;
    }
    // Shrinking releases every value from the new length up to the capacity.
    for (uint32_t k = n; k < capacity; ++k) {
        value_release(&store->slots[k]);
        store->slots[k].flags = 0;
        store->slots[k].kind = VALUE_UNSET;
    }
    if (uint32_t(store->slot_count) > n) store->slot_count = int32_t(n);
}

void JS_Array_Construct(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc == 1) {
        const uint32_t kind = args[0].kind_of();
        if (kind == VALUE_REAL) {
            const double x = arg_real(args, 0);
            if (x < 0 || x > 4294967295.0 || x != std::trunc(x)) {
                JS_ThrowRangeError("NoMessage");
                return;
            }
            if (x > JS_ELEMENT_LIMIT) {
                JS_ThrowRangeError("Unable to resize array");
                return;
            }
            JS_NewArray(&result, int32_t(x), nullptr);
            return;
        }
        if (kind == VALUE_INT32 || kind == VALUE_INT64) {
            const int64_t v = arg_int64(args, 0);
            if (v < 0 || v > 4294967295LL) {
                JS_ThrowRangeError("NoMessage");
                return;
            }
            if (v > JS_ELEMENT_LIMIT) {
                JS_ThrowRangeError("Unable to resize array");
                return;
            }
            JS_NewArray(&result, int32_t(v), nullptr);
            return;
        }
        JS_NewArray(&result, 1, nullptr);
        VQObjectBase* store = JS_ElementStore(result.object);
        JS_SetSlot(store, 0, &args[0], ELEMENT_ATTRIBUTES);
        return;
    }
    JS_NewArray(&result, argc, nullptr);
    VQObjectBase* store = JS_ElementStore(result.object);
    for (int i = 0; i < argc; ++i) JS_SetSlot(store, i, &args[i], ELEMENT_ATTRIBUTES);
}

void JS_Array_isArray(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_SetBool(&result, argc > 0 && JS_IsObjectValue(&args[0]) && JS_ClassIs(args[0].object, "Array"));
}
