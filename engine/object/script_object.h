#pragma once
// Script objects: a bag of variable slots. Instances and the global-variables object are script
// objects; the object runtime (engine/script_object/) adds named properties, a class and an
// own-property hook.

#include <cstdint>

#include "engine/code/script_value.h"

class CVariableList;
class VQObjectBase;

// Answers [[GetOwnProperty]] for an object: out receives an owned copy of the property or unset.
using OwnPropertyHook = void (*)(VQObjectBase* object, ScriptValue* out, const char* name);

class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual ScriptValue* get_slot_ref(int slot) = 0;
};

class VQObjectBase : public CInstanceBase {
public:
    // Every slot starts with kind `new_slot_kind` (VALUE_UNSET for instances and globals).
    VQObjectBase(int32_t slot_count, uint32_t new_slot_kind);
    ~VQObjectBase() override;
    VQObjectBase(const VQObjectBase&) = delete;
    VQObjectBase& operator=(const VQObjectBase&) = delete;

    ScriptValue* get_slot_ref(int slot) override { return get_slot(slot); }
    // Address of value n; a slot past the count is added (unset) on first use, which moves the
    // slots: addresses stay valid until the object gains a slot.
    ScriptValue* get_slot(int slot) {
        if (uint32_t(slot) < uint32_t(slot_capacity)) return &slots[slot];
        return grow_to(slot);
    }

    // Makes room for exactly `capacity` slots: new slots take the new-slot kind, values above the
    // capacity are released and the count is clamped to it.
    void set_capacity(int32_t capacity);
    // A game instance, not a plain object of the object runtime.
    bool is_game_instance() const { return kind == 1; }

    ScriptValue* slots = nullptr;
    VQObjectBase* scope = nullptr;
    VQObjectBase* prototype = nullptr;
    int32_t slot_count = 0;
    uint32_t flags = 1;
    int32_t slot_capacity = 0;
    CVariableList* variables = nullptr;
    int32_t table_index = -1;
    const char* class_name = nullptr;
    int32_t kind = 0;  // 0 ordinary, 1 game instance, 2 accessor pair
    OwnPropertyHook own_property = nullptr;
    uint32_t new_slot_kind = VALUE_UNSET;

private:
    ScriptValue* grow_to(int slot);
};

// The global object table: every registered script object by its table_index. Starts with room
// for 128 and grows by half when full; a freed slot is found again by the next search, which
// starts at the last slot filled or freed.
void object_table_add(VQObjectBase* object);
void object_table_remove(VQObjectBase* object);
VQObjectBase* object_table_get(int32_t index);
int32_t object_table_count();
int32_t object_table_capacity();
