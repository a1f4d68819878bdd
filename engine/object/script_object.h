#pragma once
// Script objects: a bag of variable slots. Instances and the global-variables object are script
// objects; the object runtime (engine/script_object/) adds named properties, a class and an
// own-property hook. An instance's slots are reached only through the slot calls below.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/object/slot_layout.h"

class CVariableList;
class VQObjectBase;

// Answers [[GetOwnProperty]] for an object: out receives an owned copy of the property or unset.
using OwnPropertyHook = void (*)(VQObjectBase* object, ScriptValue* out, const char* name);

// What an object of the script object runtime keeps beside its slots: its scope, prototype, named
// variables, class and own-property hook. Made on the first write of one of them, so that an object
// that sets none (a plain game instance) holds only a pointer; a game instance's record extends it
// (and frees its own).
struct ObjectExtras {
    VQObjectBase* scope = nullptr;
    VQObjectBase* prototype = nullptr;
    CVariableList* variables = nullptr;  // not owned here: the object's owner frees it
    const char* class_name = nullptr;
    OwnPropertyHook own_property = nullptr;
};

class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual ScriptValue* get_slot_ref(int slot) = 0;
};

class VQObjectBase : public CInstanceBase {
public:
    // First, behind the table pointer: the slot pointer, the layout and the counts, and a few
    // variables themselves, so that a game instance's variable reads take one cache line.
    ScriptValue* slots = nullptr;
    SlotLayout* layout = nullptr;  // null: slots by id
    int32_t slot_count = 0;
    int32_t slot_capacity = 0;

private:
    // Up to this many slots are kept in the object itself, on the slot pointer's cache line, with
    // no block of their own: a game instance with few variables reads them with its record.
    static constexpr int32_t kInlineSlots = 2;
    union {
        ScriptValue inline_slots_[kInlineSlots];
    };

public:
    // Every slot starts with kind `new_slot_kind` (VALUE_UNSET for instances and globals).
    VQObjectBase(int32_t slot_count, uint32_t new_slot_kind);
    ~VQObjectBase() override;
    VQObjectBase(const VQObjectBase&) = delete;
    VQObjectBase& operator=(const VQObjectBase&) = delete;

    // Slots are numbered by variable id. A plain object keeps slot n at slots[n]. An object with a
    // layout (a game instance) keeps only the variables it wrote, at the layout's local indices:
    // its slot array holds local indices 0 to slot_capacity - 1, and slot_count is the number of
    // ids it counts as its own (the name registry's when it was made, and any id it added since).

    ScriptValue* get_slot_ref(int slot) override { return get_slot(slot); }
    // The slot to write value n into; one the object lacks is added (unset), which may move the
    // slots: addresses stay valid until the object gains a slot. Null for a negative n.
    ScriptValue* get_slot(int slot) {
        if (ScriptValue* held = held_slot(slot)) return held;
        return grow_to(slot);
    }
    // The slot when the object has it, else null; never adds one.
    ScriptValue* held_slot(int slot) {
        ScriptValue* held;
        return find_held_slot(slot, held) ? held : nullptr;
    }
    // The same as a test, the slot in `out` when the object has it.
    bool find_held_slot(int slot, ScriptValue*& out) {
        return layout == nullptr ? find_slot_at(uint32_t(slot), out) : find_laid_out_slot(slot, out);
    }
    // The same for an object known to keep its variables by a layout, as every game instance does.
    bool find_laid_out_slot(int slot, ScriptValue*& out) { return find_slot_at(layout->local_of(slot), out); }
    // The same for an id every layout covers (slot_layouts_cover).
    bool find_covered_slot(int slot, ScriptValue*& out) {
        return find_slot_at(layout->local_of_covered(slot), out);
    }
    // The slot of fixed variable `local` (below the layout's fixed count) when the object keeps
    // its variables by `fixed`, a layout with fixed variables (never null for a game instance,
    // which always has a layout); false otherwise. Such an object holds the fixed variables' slots
    // from the time it takes the layout to its end. Compiled code asks it of the instances of the
    // layout's object, which seldom have another.
    bool find_fixed_slot(const SlotLayout* fixed, int32_t local, ScriptValue*& out) {
        if (layout != fixed) [[unlikely]]
            return false;
        out = &slots[local];
        return true;
    }
    // The value a read of slot n sees. An object with a layout adds no slot: one it lacks reads as
    // unset. A plain object adds it, as a write would. Null for a negative n.
    const ScriptValue* read_slot(int slot) {
        if (ScriptValue* held = held_slot(slot)) return held;
        if (layout == nullptr) return grow_to(slot);
        return slot >= 0 ? &unset_slot_value() : nullptr;
    }
    // Calls f(id, value) for every slot the object has, by increasing id.
    template <class F>
    void for_each_slot(F&& f) const {
        if (layout == nullptr) {
            for (int32_t i = 0; i < slot_capacity; ++i) f(i, static_cast<const ScriptValue&>(slots[i]));
            return;
        }
        for (int32_t id = 0, limit = layout->id_limit(); id < limit; ++id)
            if (const uint32_t at = layout->local_of(id); at < uint32_t(slot_capacity))
                f(id, static_cast<const ScriptValue&>(slots[at]));
    }
    // The ids below this are the object's: slot_count, or past it the highest id holding a value.
    int32_t id_count() const;

    // Keeps the object's variables by the layout from now on; for an object without slots. It
    // counts `count` ids as its own, and holds the layout's fixed variables' slots (unset).
    void use_layout(SlotLayout* slot_layout, int32_t count);
    // The object's variables become copies of the source's (strings and arrays shared, their
    // counts raised), kept by the source's layout; ids past the source's are unset.
    void copy_slots_from(const VQObjectBase& source);
    // Makes room for exactly `capacity` slots: new slots take the new-slot kind, values above the
    // capacity are released and the count is clamped to it. For plain objects.
    void set_capacity(int32_t capacity);
    // The object is the global object from now on: its slots are published where compiled code
    // reads global variables, and kept there as they change.
    void become_global_object();
    // A game instance, not a plain object of the object runtime.
    bool is_game_instance() const { return kind == 1; }
    // Whether variables live in numbered slots (a slot array or a layout) rather than by name.
    bool has_numbered_slots() const { return slots != nullptr || layout != nullptr; }

    // The runtime's fields, each read as null without the record and written through it.
    VQObjectBase* scope() const { return extras_ != nullptr ? extras_->scope : nullptr; }
    VQObjectBase* prototype() const { return extras_ != nullptr ? extras_->prototype : nullptr; }
    CVariableList* variables() const { return extras_ != nullptr ? extras_->variables : nullptr; }
    const char* class_name() const { return extras_ != nullptr ? extras_->class_name : nullptr; }
    OwnPropertyHook own_property() const { return extras_ != nullptr ? extras_->own_property : nullptr; }
    // A null written where there is no record makes none.
    void set_scope(VQObjectBase* value) {
        if (value != nullptr || extras_ != nullptr) extras().scope = value;
    }
    void set_prototype(VQObjectBase* value) {
        if (value != nullptr || extras_ != nullptr) extras().prototype = value;
    }
    void set_variables(CVariableList* value) {
        if (value != nullptr || extras_ != nullptr) extras().variables = value;
    }
    void set_class_name(const char* value) {
        if (value != nullptr || extras_ != nullptr) extras().class_name = value;
    }
    void set_own_property(OwnPropertyHook value) {
        if (value != nullptr || extras_ != nullptr) extras().own_property = value;
    }

protected:
    // The record, made on first use, of the kind the object's class makes.
    ObjectExtras& extras() {
        if (extras_ == nullptr) [[unlikely]]
            extras_ = make_extras();
        return *extras_;
    }
    virtual ObjectExtras* make_extras();
    ObjectExtras* extras_ = nullptr;  // owned

public:
    int32_t table_index = -1;
    uint32_t new_slot_kind = VALUE_UNSET;
    uint8_t flags = 1;  // bit 0: extensible
    uint8_t kind = 0;   // 0 ordinary, 1 game instance, 2 accessor pair
    // The header's last bytes are the instance's: it puts its first fields there.

private:
    bool find_slot_at(uint32_t at, ScriptValue*& out) {
        if (at >= uint32_t(slot_capacity)) return false;
        out = &slots[at];
        return true;
    }
    static const ScriptValue& unset_slot_value();
    ScriptValue* grow_to(int slot);
    // Empty slots of the object's kind for `capacity` (one or more): its own while they fit,
    // else a block. Not for the object's own slots while it holds values there.
    ScriptValue* fresh_slots(int32_t capacity);
    // Releases the values and gives back the block, if the slots are in one.
    void release_slots();
    // Moves the values into an array of exactly `capacity` slots.
    void resize_slots(int32_t capacity);
    // The slots published again, when the object is the global object.
    void publish_if_global() const;
};

// The global object table: every registered script object (the game's instances, which register
// as they are made) by its table_index. Starts with room
// for 128 and grows by half when full; a freed slot is found again by the next search, which
// starts at the last slot filled or freed.
void object_table_add(VQObjectBase* object);
void object_table_remove(VQObjectBase* object);
VQObjectBase* object_table_get(int32_t index);
int32_t object_table_count();
int32_t object_table_capacity();
