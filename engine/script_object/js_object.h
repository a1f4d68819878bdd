#pragma once
// The object runtime's object model: script objects with named properties carrying attribute bits,
// accessor pairs, internal properties ("[[Name]]"), a prototype chain and the property operations
// (get, put, define, delete) built on them. Every out value is an owned copy (strings shared with a
// reference of their own); a missing property reads as a value of kind unset.

#include <cstdint>
#include <vector>

#include "engine/code/script_value.h"
#include "engine/object/script_object.h"
#include "engine/script_object/js_object_types.h"

// Attribute bits of a property value's flags word.
constexpr uint32_t JS_ENUMERABLE = 1;
constexpr uint32_t JS_CONFIGURABLE = 2;
constexpr uint32_t JS_WRITABLE = 4;
constexpr uint32_t JS_ATTRIBUTES = 7;

// Kinds of runtime objects.
constexpr int32_t JS_OBJECT_ORDINARY = 0;
constexpr int32_t JS_OBJECT_ACCESSOR_PAIR = 2;

JSRealm& js_realm();

// Objects: every runtime object is kept in one registry until JS_FreeObjects (shut-down).
VQObjectBase* JS_AllocObject(int32_t slot_count, uint32_t new_slot_kind);
void JS_FreeObjects();
// Hands an object made elsewhere to the registry.
void JS_AdoptObject(VQObjectBase* object);
int32_t JS_ObjectCount();
// The registry's object at a position (null outside it).
VQObjectBase* JS_ObjectAt(int32_t index);

// Values.
void JS_SetUnset(ScriptValue* value);
void JS_SetBool(ScriptValue* value, bool flag);
void JS_SetObject(ScriptValue* value, VQObjectBase* object);
void JS_SetPointer(ScriptValue* value, const void* pointer);
bool JS_IsObjectValue(const ScriptValue* value);
bool JS_IsAccessorPair(const ScriptValue* value);
// Decimal digits only, at least one; the index (clamped to INT32_MAX) goes to *index.
bool JS_IsIndexName(const char* name, int32_t* index);

// Own storage without attribute checks: the stored value of a name, or null.
ScriptValue* JS_FindOwnValue(VQObjectBase* object, const char* name);
// Stores a copy of the value with the attribute bits (nothing on an object that is not extensible).
void JS_SetOwnValue(VQObjectBase* object, const char* name, const ScriptValue* value, uint32_t attributes);
// JS_SetOwnValue for a name the object is known not to have yet: its list is not searched, so an
// object is filled with n new names in time linear in n.
void JS_AddOwnValue(VQObjectBase* object, const char* name, const ScriptValue* value, uint32_t attributes);
void JS_SetOwnPointer(VQObjectBase* object, const char* name, const void* pointer);
void JS_SetOwnInt(VQObjectBase* object, const char* name, int32_t number, uint32_t attributes);
// A pointer property of the object itself (no prototype walk); null when absent or not a pointer.
void* JS_OwnPointer(VQObjectBase* object, const char* name);
// A slot of the object holding a value with attributes; the slot array grows when needed.
void JS_SetSlot(VQObjectBase* object, int32_t slot, const ScriptValue* value, uint32_t attributes);
// The object a slot holds, or null.
VQObjectBase* JS_SlotObject(VQObjectBase* object, int32_t slot);

// A new accessor pair (two unset slots: getter, setter); a null function leaves its slot unset.
VQObjectBase* JS_NewAccessorPair(VQObjectBase* getter, VQObjectBase* setter);

// Object initialisation and the built-in shaped constructor of plain objects.
void JS_InitOrdinaryObject(ScriptValue* value);
void JS_NewObject(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// Property operations.
void JS_GetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name);
void JS_OrdinaryGetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name);
void JS_ArgumentsGetOwnProperty(VQObjectBase* object, ScriptValue* out, const char* name);
void JS_GetProperty(VQObjectBase* object, ScriptValue* out, const char* name);
void JS_Get(VQObjectBase* object, ScriptValue* out, const char* name);
bool JS_CanPut(VQObjectBase* object, const char* name);
void JS_Put(VQObjectBase* object, const ScriptValue* value, const char* name, bool throw_flag);
int JS_DefineOwnProperty(VQObjectBase* object, const char* name, ScriptValue* descriptor, bool throw_flag);
int JS_OrdinaryDefineOwnProperty(VQObjectBase* object, const char* name, ScriptValue* descriptor,
                                 bool throw_flag);
int JS_ArrayDefineOwnProperty(VQObjectBase* object, const char* name, ScriptValue* descriptor,
                              bool throw_flag);
void JS_ArrayPut(VQObjectBase* object, const ScriptValue* descriptor, const char* name);
void JS_ArgumentsPutElement(VQObjectBase* object, const ScriptValue* descriptor, const char* name);
void JS_DeleteProperty(VQObjectBase* object, ScriptValue* out, const char* name, bool strict);
// Runs the object's "[[Delete]]" (found along the prototype chain) as the delete operator does.
void JS_Delete(VQObjectBase* object, ScriptValue* out, const char* name);

// Element stores (slot 1 of arrays and arguments objects): the count is the store's slot count.
VQObjectBase* JS_ElementStore(VQObjectBase* object);
// Writes element `index` (the store grows); false with a RangeError thrown past the element limit.
bool JS_ElementStorePut(VQObjectBase* store, int32_t index, const ScriptValue* descriptor);
constexpr int32_t JS_ELEMENT_LIMIT = 1 << 24;

// Descriptors: 0 done, 1 the caller throws a TypeError.
int JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* value);
void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* descriptor);
bool JS_GetMemberByKey(const ScriptValue* object, const ScriptValue* key, ScriptValue* out);

// Descriptors gathered before they are defined, in the order added. What clear() does with a node:
// keep it (policy 0), release both values and delete it (1 and 3), or delete it with its values
// left to whoever took them over (2). The list releases what is left when it goes.
struct DescriptorNode {
    ScriptValue name;
    ScriptValue descriptor;
    DescriptorNode* next = nullptr;
};
class DescriptorList {
public:
    explicit DescriptorList(int32_t policy) : policy_(policy) {}
    ~DescriptorList();
    DescriptorList(const DescriptorList&) = delete;
    DescriptorList& operator=(const DescriptorList&) = delete;

    void add(const ScriptValue* name, const ScriptValue* descriptor);
    void clear();
    DescriptorNode* head() const { return head_; }

private:
    void drop(bool release_values);

    int32_t policy_;
    DescriptorNode* head_ = nullptr;
    DescriptorNode* tail_ = nullptr;
};

// Kinds and callability.
bool JS_ObjectIsCallable(VQObjectBase* object);
bool JS_IsCallable(const ScriptValue* value);
bool JS_IsPrimitive(const ScriptValue* value);
bool JS_ClassIs(const VQObjectBase* object, const char* class_name);

// Object.prototype's valueOf and isPrototypeOf.
void JS_ObjectValueOf(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ObjectIsPrototypeOf(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                            ScriptValue* args);

// The this object of a built-in routine and back.
inline VQObjectBase* js_this(CInstance* self) {
    return reinterpret_cast<VQObjectBase*>(self);
}
inline CInstance* js_self(VQObjectBase* object) {
    return reinterpret_cast<CInstance*>(object);
}
