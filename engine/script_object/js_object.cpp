/*
 * Implements how the runtime's objects store, find, write, define and delete properties. A named
 * property lives in the object's variable list or in a slot bound to the name, elements of arrays
 * and arguments live in a second object held in slot 1, and attribute bits travel in the flags of
 * each value. Reads go through the own-property hook along the prototype chain; JS_Put asks
 * JS_CanPut first and then stores through a define routine, an element store or a setter. Created
 * and adopted objects are listed in g_script_object.objects and stay alive until JS_FreeObjects
 * deletes them together.
 */
#include "engine/script_object/js_object.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/script_object/js_compare.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/script_object_state.h"

namespace {

std::vector<VQObjectBase*>& registry() {
    return g_script_object.objects;
}

// The slot a name lives in on this object, or -1.
int32_t slot_of(VQObjectBase* object, const char* name) {
    return Variable_FindObjectSlot(object, name);
}

// The nearest hook along the prototype chain applies, so an object without its own hook behaves
// like its prototype.
OwnPropertyHook hook_of(VQObjectBase* object) {
    for (VQObjectBase* p = object; p != nullptr; p = p->prototype()) {
        if (p->own_property() != nullptr) return p->own_property();
    }
    return nullptr;
}

// A stored undefined counts as absent just like an unset value; null does not.
bool absent(const ScriptValue* value) {
    const uint32_t k = value->kind_of();
    return k == VALUE_UNSET || k == VALUE_UNDEFINED;
}

void copy_with_attributes(ScriptValue* target, const ScriptValue* source, uint32_t attributes) {
    value_assign(target, source);
    // Set after the assignment, so these bits stand whatever the assignment did to the flags.
    target->flags = attributes;
}

bool setter_present(const ScriptValue* pair) {
    // Slot 0 of a pair holds the getter and slot 1 the setter; a slot still unset means there is
    // no such function.
    const uint32_t k = pair->object->get_slot(1)->kind_of();
    return k != VALUE_UNSET && k != VALUE_UNDEFINED;
}

// Result code of a refused definition: 2 when the caller asked for throwing, 0 otherwise. Nothing
// is thrown here, and 1 is the code for success.
int refuse(bool throw_flag) {
    return throw_flag ? 2 : 0;
}

}  // namespace

JSRealm& js_realm() {
    return g_script_object.realm;
}

VQObjectBase* JS_AllocObject(int32_t slot_count, uint32_t new_slot_kind) {
    auto* object = new VQObjectBase(slot_count, new_slot_kind);
    object->set_variables(new CVariableList());
    registry().push_back(object);
    return object;
}

// From here on the registry owns the object, which must come from new and be adopted once only:
// JS_FreeObjects deletes every entry, so a second entry would delete it twice.
void JS_AdoptObject(VQObjectBase* object) {
    if (object->variables() == nullptr) object->set_variables(new CVariableList());
    registry().push_back(object);
}

VQObjectBase* JS_ObjectAt(int32_t index) {
    const std::vector<VQObjectBase*>& objects = registry();
    return index >= 0 && size_t(index) < objects.size() ? objects[size_t(index)] : nullptr;
}

void JS_FreeObjects() {
    // Iterators go first, while the objects they walk still exist.
    JS_ForInIteratorsFree();
    std::vector<VQObjectBase*> objects;
    // Swapping empties the registry before the first delete, so nothing that runs during the loop
    // can find an object already freed.
    objects.swap(registry());
    for (VQObjectBase* object : objects) {
        delete object->variables();
        // Cleared because the list is already gone when the object's destructor runs.
        object->set_variables(nullptr);
        delete object;
    }
    // The realm, the wrapper makers and the error prototypes refer to objects of the runtime just
    // freed. They have to be filled again before the library can be used.
    js_realm() = JSRealm();
    js_wrapper_makers() = JSWrapperMakers();
    for (int32_t kind = 0; kind < JS_ERROR_KIND_COUNT; ++kind)
        js_error_prototype(JSErrorKind(kind)) = nullptr;
}

int32_t JS_ObjectCount() {
    return int32_t(registry().size());
}

void JS_SetUnset(ScriptValue* value) {
    // The release needs the old kind and payload, so it comes before any field is overwritten; the
    // other setters below keep the same order.
    value_release(value);
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNSET;
}

void JS_SetBool(ScriptValue* value, bool flag) {
    value_release(value);
    value->real = flag ? 1.0 : 0.0;
    value->flags = 0;
    value->kind = VALUE_BOOL;
}

void JS_SetObject(ScriptValue* value, VQObjectBase* object) {
    value_release(value);
    // Clears all eight payload bytes first, since a pointer may fill only four of them.
    value->i64 = 0;
    value->object = object;
    value->flags = 0;
    value->kind = VALUE_OBJECT;
}

void JS_SetPointer(ScriptValue* value, const void* pointer) {
    value_release(value);
    value->i64 = 0;
    value->ptr = const_cast<void*>(pointer);
    value->flags = 0;
    value->kind = VALUE_PTR;
}

bool JS_IsObjectValue(const ScriptValue* value) {
    return value->kind_of() == VALUE_OBJECT && value->object != nullptr;
}

bool JS_IsAccessorPair(const ScriptValue* value) {
    return JS_IsObjectValue(value) && value->object->kind == JS_OBJECT_ACCESSOR_PAIR;
}

// Accepts names made of decimal digits only: "12" is 12 and "007" is 7, while "", "-1" and "1.5"
// are not indices.
bool JS_IsIndexName(const char* name, int32_t* index) {
    if (name == nullptr || *name == '\0') return false;
    int64_t n = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        // Accumulation stops once the number has passed INT32_MAX, so a long run of digits cannot
        // overflow, yet the remaining characters are still checked. "2147483648" is reported as
        // INT32_MAX.
        if (n <= INT32_MAX) n = n * 10 + (*p - '0');
    }
    if (index != nullptr) *index = n > INT32_MAX ? INT32_MAX : int32_t(n);
    return true;
}

bool JS_ClassIs(const VQObjectBase* object, const char* class_name) {
    return object != nullptr && object->class_name() != nullptr &&
           std::strcmp(object->class_name(), class_name) == 0;
}

// Looks at this object only, the variable list before the slots, and runs no getter. The result
// points into the object's own storage, so it must not be used after the property has been
// removed.
ScriptValue* JS_FindOwnValue(VQObjectBase* object, const char* name) {
    if (object == nullptr || name == nullptr) return nullptr;
    if (object->variables() != nullptr) {
        VariableNode* node = object->variables()->find_by_name(name);
        if (node != nullptr) return &node->value;
    }
    const int32_t slot = slot_of(object, name);
    if (slot >= 0 && slot < object->slot_count) return object->get_slot(slot);
    return nullptr;
}

void JS_SetOwnValue(VQObjectBase* object, const char* name, const ScriptValue* value, uint32_t attributes) {
    // Bit 1 of the flags marks an object that accepts properties. Without it the call does
    // nothing, even for a name that already exists, so builders must set the bit before they store
    // anything.
    if (object == nullptr || (object->flags & 1) == 0) return;
    // A name bound to a slot is written there, so that it does not get a second home in the
    // variable list.
    const int32_t slot = slot_of(object, name);
    if (slot >= 0) {
        JS_SetSlot(object, slot, value, attributes);
        return;
    }
    if (object->variables() == nullptr) object->set_variables(new CVariableList());
    VariableNode* node = object->variables()->find_by_name(name);
    // An existing node is reused, which makes a repeated set replace the value instead of adding a
    // duplicate.
    if (node == nullptr) {
        node = variable_node_new_name(name);
        object->variables()->add_node(node);
    }
    copy_with_attributes(&node->value, value, attributes);
}

void JS_AddOwnValue(VQObjectBase* object, const char* name, const ScriptValue* value, uint32_t attributes) {
    if (object == nullptr || (object->flags & 1) == 0) return;
    const int32_t slot = slot_of(object, name);
    if (slot >= 0) {
        JS_SetSlot(object, slot, value, attributes);
        return;
    }
    if (object->variables() == nullptr) object->set_variables(new CVariableList());
    // Unlike JS_SetOwnValue there is no search for an existing node. The caller must know the name
    // is new, or the list ends up with two nodes of that name.
    VariableNode* node = variable_node_new_name(name);
    object->variables()->add_node(node);
    copy_with_attributes(&node->value, value, attributes);
}

void JS_SetOwnPointer(VQObjectBase* object, const char* name, const void* pointer) {
    ScriptValue value;
    JS_SetPointer(&value, pointer);
    JS_SetOwnValue(object, name, &value, 0);
}

void JS_SetOwnInt(VQObjectBase* object, const char* name, int32_t number, uint32_t attributes) {
    ScriptValue value = ScriptValue(double(number));
    JS_SetOwnValue(object, name, &value, attributes);
}

// Reads hidden entries such as "[[Delete]]" from this object alone; callers walk the prototype
// chain themselves. An entry of any other kind gives null, so a value that is no pointer is never
// taken for a routine.
void* JS_OwnPointer(VQObjectBase* object, const char* name) {
    if (object == nullptr || object->variables() == nullptr) return nullptr;
    VariableNode* node = object->variables()->find_by_name(name);
    if (node == nullptr || node->value.kind_of() != VALUE_PTR) return nullptr;
    return node->value.ptr;
}

void JS_SetSlot(VQObjectBase* object, int32_t slot, const ScriptValue* value, uint32_t attributes) {
    ScriptValue* cell = object->get_slot(slot);
    if (cell == nullptr) return;
    copy_with_attributes(cell, value, attributes);
}

VQObjectBase* JS_SlotObject(VQObjectBase* object, int32_t slot) {
    if (object == nullptr || slot < 0 || slot >= object->slot_count) return nullptr;
    ScriptValue* cell = object->get_slot(slot);
    return JS_IsObjectValue(cell) ? cell->object : nullptr;
}

VQObjectBase* JS_NewAccessorPair(VQObjectBase* getter, VQObjectBase* setter) {
    VQObjectBase* pair = JS_AllocObject(2, VALUE_UNSET);
    pair->kind = JS_OBJECT_ACCESSOR_PAIR;
    VQObjectBase* functions[2] = {getter, setter};
    for (int i = 0; i < 2; ++i) {
        // A missing function leaves its slot unset, which readers of the pair take as no getter or
        // no setter.
        if (functions[i] == nullptr) continue;
        ScriptValue* cell = pair->get_slot(i);
        cell->object = functions[i];
        // Marked VALUE_ACCESSOR and not VALUE_OBJECT; JS_FromPropertyDescriptor looks for exactly
        // this kind.
        cell->kind = VALUE_ACCESSOR;
    }
    return pair;
}

void JS_InitOrdinaryObject(ScriptValue* value) {
    VQObjectBase* object = JS_AllocObject(0, VALUE_UNSET);
    // Has to precede the two JS_SetOwnPointer calls, which would otherwise store nothing.
    object->flags |= 1;
    // While the realm has no object prototype yet, as when that prototype is itself being made,
    // the new object has none either.
    object->set_prototype(js_realm().object_prototype);
    object->set_class_name("Object");
    object->set_own_property(JS_OrdinaryGetOwnProperty);
    // JS_Delete and JS_DefineOwnProperty search the prototype chain for these entries, so an
    // object can change its behaviour by storing another routine under the name.
    JS_SetOwnPointer(object, "[[Delete]]", reinterpret_cast<const void*>(&JS_DeleteProperty));
    JS_SetOwnPointer(object, "[[DefineOwnProperty]]",
                     reinterpret_cast<const void*>(&JS_OrdinaryDefineOwnProperty));
    JS_SetObject(value, object);
}

void JS_NewObject(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_InitOrdinaryObject(&result);
}

void JS_GetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name) {
    OwnPropertyHook hook = hook_of(object);
    if (hook == nullptr) {
        JS_SetUnset(out);
        return;
    }
    // Even an inherited hook is given the object that was asked, not the prototype it came from.
    hook(object, out, name);
}

void JS_OrdinaryGetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name) {
    JS_SetUnset(out);
    const ScriptValue* stored = JS_FindOwnValue(object, name);
    if (stored == nullptr) return;
    if (JS_IsAccessorPair(stored)) {
        // The getter's result stands for the property, with the property's attribute bits.
        ScriptValue pair;
        // The getter may run script that changes or removes this property, so it works from a copy
        // and not from the pointer into the object.
        value_assign(&pair, stored);
        JS_CallGetter(object, out, &pair);
        out->flags = pair.flags & JS_ATTRIBUTES;
        return;
    }
    value_assign(out, stored);
}

void JS_ArgumentsGetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name) {
    int32_t index = 0;
    VQObjectBase* store = JS_ElementStore(object);
    // An index inside the store is answered from it directly; one past its end is looked up like
    // any other name.
    if (store != nullptr && JS_IsIndexName(name, &index) && index < store->slot_count) {
        JS_SetUnset(out);
        value_assign(out, store->get_slot(index));
        return;
    }
    JS_OrdinaryGetOwnProperty(object, out, name);
}

void JS_GetProperty(VQObjectBase* object, ScriptValue* out, const char* name) {
    JS_SetUnset(out);
    for (VQObjectBase* p = object; p != nullptr; p = p->prototype()) {
        OwnPropertyHook hook = hook_of(p);
        if (hook == nullptr) continue;
        hook(p, out, name);
        // Only an unset result continues the search. An own property that holds undefined
        // therefore hides an inherited one, and a name found nowhere leaves out unset.
        if (out->kind_of() != VALUE_UNSET) return;
    }
}

void JS_Get(VQObjectBase* object, ScriptValue* out, const char* name) {
    JS_GetProperty(object, out, name);
    if (!JS_IsAccessorPair(out)) return;
    // The getter writes its result into out, which still holds the pair, so the pair is copied
    // first.
    ScriptValue pair;
    value_assign(&pair, out);
    const uint32_t k = pair.object->get_slot(0)->kind_of();
    if (k == VALUE_UNSET || k == VALUE_UNDEFINED) {
        value_set_undefined(out);
        return;
    }
    JS_CallGetter(object, out, &pair);
}

// An own property decides by its writable bit or its setter. Without one, an inherited read-only
// value blocks the write, and otherwise the object must accept new properties.
bool JS_CanPut(VQObjectBase* object, const char* name) {
    ScriptValue own;
    JS_GetOwnProperty(object, &own, name);
    const bool extensible = (object->flags & 1) != 0;
    if (absent(&own)) {
        if (object->prototype() == nullptr) return extensible;
        ScriptValue inherited;
        JS_GetProperty(object, &inherited, name);
        if (absent(&inherited) || JS_IsAccessorPair(&inherited)) return extensible;
        return (inherited.flags & JS_WRITABLE) != 0;
    }
    if (JS_IsAccessorPair(&own)) return setter_present(&own);
    return (own.flags & JS_WRITABLE) != 0;
}

// Three ways lead on from the permission check: an existing own value is replaced, an inherited
// accessor has its setter called, and anything else becomes a new own property.
void JS_Put(VQObjectBase* object, const ScriptValue* value, const char* name, bool throw_flag) {
    if (!JS_CanPut(object, name)) {
        if (throw_flag) JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue own;
    JS_GetOwnProperty(object, &own, name);
    if (own.kind_of() != VALUE_UNSET && !JS_IsAccessorPair(&own)) {
        ScriptValue descriptor;
        // An overwrite keeps the property's present attributes; assigning to a value that is not
        // enumerable does not make it so.
        copy_with_attributes(&descriptor, value, own.flags & JS_ATTRIBUTES);
        if (JS_ClassIs(object, "Array")) {
            JS_ArrayPut(object, &descriptor, name);
        } else if (JS_ClassIs(object, "Arguments")) {
            JS_ArgumentsPutElement(object, &descriptor, name);
        } else {
            JS_DefineOwnProperty(object, name, &descriptor, throw_flag);
        }
        return;
    }
    ScriptValue inherited;
    JS_GetProperty(object, &inherited, name);
    if (JS_IsAccessorPair(&inherited)) {
        // The setter is called for the object written to, not for the prototype that holds the
        // pair.
        JS_CallSetter(object, value, &inherited);
        return;
    }
    ScriptValue descriptor;
    // A property created by plain assignment gets every bit of JS_ATTRIBUTES.
    copy_with_attributes(&descriptor, value, JS_ATTRIBUTES);
    JS_DefineOwnProperty(object, name, &descriptor, throw_flag);
}

// Null when slot 1 holds no object, so callers have to test the result.
VQObjectBase* JS_ElementStore(VQObjectBase* object) {
    return JS_SlotObject(object, 1);
}

bool JS_ElementStorePut(VQObjectBase* store, int32_t index, const ScriptValue* descriptor) {
    if (store == nullptr || index < 0) return false;
    // Tested before the slot is touched. The RangeError is raised regardless of any throw flag,
    // since none is passed down to here.
    if (index >= JS_ELEMENT_LIMIT) {
        JS_ThrowRangeError("Element index out of range");
        return false;
    }
    JS_SetSlot(store, index, descriptor, descriptor->flags & JS_ATTRIBUTES);
    return true;
}

void JS_ArrayPut(VQObjectBase* object, const ScriptValue* descriptor, const char* name) {
    int32_t index = 0;
    if (JS_IsIndexName(name, &index)) {
        // A routine installed in the realm takes over element writes for arrays; without one the
        // element goes straight into the store.
        if (js_realm().array_put_element != nullptr) {
            js_realm().array_put_element(object, index, descriptor);
        } else {
            JS_ElementStorePut(JS_ElementStore(object), index, descriptor);
        }
        return;
    }
    ScriptValue copy;
    value_assign(&copy, descriptor);
    JS_DefineOwnProperty(object, name, &copy, false);
}

void JS_ArgumentsPutElement(VQObjectBase* object, const ScriptValue* descriptor, const char* name) {
    int32_t index = 0;
    if (JS_IsIndexName(name, &index)) {
        JS_ElementStorePut(JS_ElementStore(object), index, descriptor);
        return;
    }
    ScriptValue copy;
    value_assign(&copy, descriptor);
    JS_DefineOwnProperty(object, name, &copy, false);
}

int JS_ArrayDefineOwnProperty(VQObjectBase* object, const char* name, ScriptValue* descriptor,
                              bool throw_flag) {
    // Index names skip the attribute checks of the ordinary path and report 1; other names take
    // that path.
    if (JS_IsIndexName(name, nullptr)) {
        JS_ArrayPut(object, descriptor, name);
        return 1;
    }
    return JS_OrdinaryDefineOwnProperty(object, name, descriptor, throw_flag);
}

// The nearest "[[DefineOwnProperty]]" entry along the chain decides. If that entry is not a usable
// pointer the search still ends there, and the ordinary routine is used.
int JS_DefineOwnProperty(VQObjectBase* object, const char* name, ScriptValue* descriptor, bool throw_flag) {
    for (VQObjectBase* p = object; p != nullptr; p = p->prototype()) {
        if (p->variables() == nullptr) continue;
        VariableNode* node = p->variables()->find_by_name("[[DefineOwnProperty]]");
        if (node == nullptr) continue;
        if (node->value.kind_of() == VALUE_PTR && node->value.ptr != nullptr) {
            auto routine = reinterpret_cast<DefineOwnPropertyRoutine>(node->value.ptr);
            return routine(object, name, descriptor, throw_flag);
        }
        break;
    }
    return JS_OrdinaryDefineOwnProperty(object, name, descriptor, throw_flag);
}

// Compares the wanted value and attributes with the present ones and stores only when the change
// is allowed. Returns 1 when the property now stands as asked or nothing had to change, and
// otherwise the code from refuse.
int JS_OrdinaryDefineOwnProperty(VQObjectBase* object, const char* name, ScriptValue* descriptor,
                                 bool throw_flag) {
    ScriptValue current;
    JS_GetOwnProperty(object, &current, name);
    const uint32_t wanted = descriptor->flags & JS_ATTRIBUTES;
    uint32_t attributes = wanted;
    if (absent(&current)) {
        if ((object->flags & 1) == 0) return refuse(throw_flag);
    } else {
        // A descriptor without a value asks for no change, which succeeds on an existing property.
        if (descriptor->kind_of() == VALUE_UNSET) return 1;
        const uint32_t have = current.flags & JS_ATTRIBUTES;
        // An identical definition passes even on a property that could not be changed, so it must
        // be tested before the refusals.
        if (JS_SameValue(&current, descriptor) && have == wanted) return 1;
        const bool configurable = (have & JS_CONFIGURABLE) != 0;
        // A property that is not configurable can neither become configurable again nor gain the
        // enumerable bit.
        if (!configurable) {
            if ((wanted & JS_CONFIGURABLE) != 0) return refuse(throw_flag);
            if ((wanted & JS_ENUMERABLE) != 0 && (have & JS_ENUMERABLE) == 0) return refuse(throw_flag);
        }
        const bool current_data = JS_IsDataDescriptor(&current);
        const bool wanted_data = JS_IsDataDescriptor(descriptor);
        if (current_data != wanted_data) {
            if (!configurable) return refuse(throw_flag);
            // On a switch between value and accessor, enumerable and configurable survive only if
            // the old property had them and the new one wants them. With only configurable present
            // and all three wanted, the result is configurable and writable.
            attributes = wanted & (have | ~uint32_t(JS_ENUMERABLE | JS_CONFIGURABLE));
        } else if (current_data && !configurable && (have & JS_WRITABLE) == 0) {
            // A value neither writable nor configurable is fixed: it cannot become writable, and
            // only the same value may be given again.
            if ((wanted & JS_WRITABLE) != 0) return refuse(throw_flag);
            if (!JS_SameValue(&current, descriptor)) return refuse(throw_flag);
        }
        // Two accessors: the new pair replaces the old one.
    }
    const int32_t slot = slot_of(object, name);
    if (slot >= 0) {
        JS_SetSlot(object, slot, descriptor, attributes);
    } else {
        JS_SetOwnValue(object, name, descriptor, attributes);
    }
    return 1;
}

void JS_DeleteProperty(VQObjectBase* object, ScriptValue* out, const char* name, bool strict) {
    int32_t index = 0;
    if ((JS_ClassIs(object, "Array") || JS_ClassIs(object, "Arguments")) && JS_IsIndexName(name, &index)) {
        VQObjectBase* store = JS_ElementStore(object);
        if (store == nullptr || index >= store->slot_count) {
            JS_SetBool(out, false);
            return;
        }
        // Deleting an element leaves undefined in its place; the store keeps its count and later
        // elements do not move. An index past the end reports false.
        value_set_undefined(store->get_slot(index));
        JS_SetBool(out, true);
        return;
    }
    VariableNode* node = object->variables() != nullptr ? object->variables()->find_by_name(name) : nullptr;
    ScriptValue* stored = nullptr;
    if (node != nullptr) {
        stored = &node->value;
    } else {
        const int32_t slot = slot_of(object, name);
        if (slot >= 0 && slot < object->slot_count && object->get_slot(slot)->kind_of() != VALUE_UNSET)
            stored = object->get_slot(slot);
    }
    if (stored == nullptr) {
        // A name the object does not have counts as deleted, so the result is true.
        JS_SetBool(out, true);
        return;
    }
    if ((stored->flags & JS_CONFIGURABLE) == 0) {
        if (strict)
            JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        JS_SetBool(out, false);
        return;
    }
    if (node != nullptr) {
        // Iterators are told while the node is still in the list; afterwards one standing on it
        // would hold a dead pointer.
        JS_ForInNodeRemoved(object, node);
        object->variables()->remove_node(node);
    } else {
        // A slot cannot be taken out of the object, so it is marked unset, which lookups read as
        // absent.
        JS_SetUnset(stored);
    }
    JS_SetBool(out, true);
}

void JS_Delete(VQObjectBase* object, ScriptValue* out, const char* name) {
    for (VQObjectBase* p = object; p != nullptr; p = p->prototype()) {
        void* routine = JS_OwnPointer(p, "[[Delete]]");
        if (routine == nullptr) continue;
        // Strict is passed as false, so a refusal shows only as false in out and raises nothing.
        reinterpret_cast<DeleteRoutine>(routine)(object, out, name, false);
        return;
    }
    // Without a delete routine anywhere on the chain nothing is removed, yet the result is true.
    JS_SetBool(out, true);
}

// Turns an object such as {value: 5, writable: true} into the value 5 with only JS_WRITABLE in its
// flags. Returns 0 on success, and 1 when the argument is no object, when an accessor is not
// callable, or when accessors are mixed with value or writable.
int JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* value) {
    if (!JS_IsObjectValue(value)) return 1;
    VQObjectBase* object = value->object;
    value_set_undefined(out);
    bool data_seen = false;
    ScriptValue field;
    JS_GetProperty(object, &field, "value");
    // Presence is judged by the unset kind, so {value: undefined} still counts as giving a value.
    if (field.kind_of() != VALUE_UNSET) {
        value_assign(out, &field);
        out->flags = 0;
        data_seen = true;
    }
    uint32_t attributes = 0;
    static const struct {
        const char* name;
        uint32_t bit;
        bool data;
    } kFlags[] = {{"enumerable", JS_ENUMERABLE, false},
                  {"configurable", JS_CONFIGURABLE, false},
                  {"writable", JS_WRITABLE, true}};
    for (const auto& flag : kFlags) {
        JS_GetProperty(object, &field, flag.name);
        // A flag that is not mentioned stays off.
        if (field.kind_of() == VALUE_UNSET) continue;
        if (JS_ToBoolean(&field)) attributes |= flag.bit;
        if (flag.data) data_seen = true;
    }
    out->flags = attributes;
    VQObjectBase* pair = nullptr;
    const char* kAccessors[2] = {"get", "set"};
    for (int i = 0; i < 2; ++i) {
        JS_GetProperty(object, &field, kAccessors[i]);
        if (field.kind_of() == VALUE_UNSET) continue;
        const bool undefined = field.kind_of() == VALUE_UNDEFINED;
        // This test relies on the data fields having been read already: {value: 1, get: f} is
        // refused here.
        if ((!undefined && !JS_IsCallable(&field)) || data_seen) return 1;
        if (pair == nullptr) {
            pair = JS_NewAccessorPair(nullptr, nullptr);
            JS_SetObject(out, pair);
            // JS_SetObject clears the flags, so the attributes have to be put back.
            out->flags = attributes;
        }
        // {get: undefined} still yields an accessor pair, with the getter slot left unset.
        if (!undefined) {
            ScriptValue* cell = pair->get_slot(i);
            cell->object = field.object;
            cell->kind = VALUE_ACCESSOR;
        }
    }
    return 0;
}

void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* descriptor) {
    if (absent(descriptor)) {
        value_set_undefined(out);
        return;
    }
    ScriptValue result;
    JS_InitOrdinaryObject(&result);
    VQObjectBase* object = result.object;
    // The fields of the descriptor object are themselves ordinary properties with all attributes,
    // whatever the described property allows.
    auto define = [object](const char* name, const ScriptValue* value) {
        ScriptValue copy;
        copy_with_attributes(&copy, value, JS_ATTRIBUTES);
        JS_DefineOwnProperty(object, name, &copy, false);
    };
    ScriptValue field;
    if (JS_IsAccessorPair(descriptor)) {
        const char* kAccessors[2] = {"get", "set"};
        for (int i = 0; i < 2; ++i) {
            const ScriptValue* cell = descriptor->object->get_slot(i);
            if (cell->kind_of() == VALUE_ACCESSOR && cell->object != nullptr) {
                JS_SetObject(&field, cell->object);
            } else {
                // A missing getter or setter appears as a field holding undefined, so both names
                // are present for every accessor.
                value_set_undefined(&field);
            }
            define(kAccessors[i], &field);
        }
    } else {
        define("value", descriptor);
        JS_SetBool(&field, (descriptor->flags & JS_WRITABLE) != 0);
        define("writable", &field);
    }
    JS_SetBool(&field, (descriptor->flags & JS_ENUMERABLE) != 0);
    define("enumerable", &field);
    JS_SetBool(&field, (descriptor->flags & JS_CONFIGURABLE) != 0);
    define("configurable", &field);
    // Assigned last, so out may be the same value as the descriptor.
    value_assign(out, &result);
}

// For an array the answer is true even past its end, with undefined in out. For other objects
// false means the key is not in the object's own variable list; prototypes are not searched.
bool JS_GetMemberByKey(const ScriptValue* value, const ScriptValue* key, ScriptValue* out) {
    if (!JS_IsObjectValue(value)) return false;
    VQObjectBase* object = value->object;
    if (!JS_ClassIs(object, "Array")) {
        if (object->variables() == nullptr) return false;
        VariableNode* node = object->variables()->find_by_value_key(key);
        if (node == nullptr) return false;
        value_assign(out, &node->value);
        return true;
    }
    ScriptValue index_value;
    value_assign(&index_value, key);
    const int32_t index = arg_int32(&index_value, 0);
    VQObjectBase* store = JS_ElementStore(object);
    // The unsigned comparison also refuses negative indices, as -1 becomes 4294967295.
    if (store == nullptr || uint32_t(index) >= uint32_t(store->slot_count)) {
        value_set_undefined(out);
        return true;
    }
    value_assign(out, store->get_slot(index));
    return true;
}

// An object is callable when it carries at least one of the three call entries itself; entries on
// its prototypes do not count.
bool JS_ObjectIsCallable(VQObjectBase* object) {
    if (object == nullptr || object->variables() == nullptr) return false;
    return object->variables()->find_by_name("[[Call_Script]]") != nullptr ||
           object->variables()->find_by_name("[[Call_Cpp]]") != nullptr ||
           object->variables()->find_by_name("[[Call_Engine]]") != nullptr;
}

bool JS_IsCallable(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL:
            return false;
        case VALUE_OBJECT:
            return JS_ObjectIsCallable(value->object);
        default:
            // A kind not listed above, such as a raw pointer, is reported as an error and not
            // quietly treated as not callable.
            runtime_error("unhandled type for JS_IsCallable");
            return false;
    }
}

// Undefined is a primitive here but an unset value is not, so callers can meet values that are
// neither primitive nor object.
bool JS_IsPrimitive(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_UNDEFINED:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL:
            return true;
        default:
            return false;
    }
}

void JS_ObjectValueOf(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, js_this(self));
}

void JS_ObjectIsPrototypeOf(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1 || args[0].kind != VALUE_OBJECT || args[0].object == nullptr) {
        // An argument that is no object gives the number 0, not the boolean false that a failed
        // search gives.
        value_set_real(&result, 0.0);
        return;
    }
    // Starts at the argument's prototype, so an object does not count as its own prototype.
    for (VQObjectBase* p = args[0].object->prototype(); p != nullptr; p = p->prototype()) {
        if (p == js_this(self)) {
            JS_SetBool(&result, true);
            return;
        }
    }
    JS_SetBool(&result, false);
}

DescriptorList::~DescriptorList() {
    // The destructor releases the values whatever the policy; only clear takes the policy into
    // account.
    drop(true);
}

void DescriptorList::add(const ScriptValue* name, const ScriptValue* descriptor) {
    auto* node = new DescriptorNode();
    value_assign(&node->name, name);
    value_assign(&node->descriptor, descriptor);
    // The attributes are in the flags, so they are copied explicitly along with the value.
    node->descriptor.flags = descriptor->flags;
    if (tail_ != nullptr) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
}

void DescriptorList::clear() {
    // Policy 0 leaves the list as it is, 2 drops the nodes without releasing their values, and
    // anything else releases both.
    if (policy_ == 0) return;
    drop(policy_ != 2);
}

void DescriptorList::drop(bool release_values) {
    while (head_ != nullptr) {
        DescriptorNode* node = head_;
        head_ = node->next;
        if (!release_values) {
            // Taken over elsewhere: the references go with the values.
            node->name.kind = VALUE_UNDEFINED;
            node->descriptor.kind = VALUE_UNDEFINED;
        }
        delete node;
    }
    // Otherwise the next add would link its node to one already deleted.
    tail_ = nullptr;
}
