#pragma once
// The vocabulary the compiled game code is written in. One event or script reads like the script
// it stands for:
//
//   GAME_EVENT(obj_enemy, Step, 0) {
//       self[var::timer] += 1;
//       if (self[var::timer] >= 30) {
//           self[var::timer] = 0;
//           call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], 4);
//       }
//       WITH(obj_bullet) { self[var::speed] = 3; }
//       script(pvl_Script_scr_shoot, self[var::aim], 3);
//       // x += drift; y += sink, the place written as one pair:
//       pair(self[builtin_var::x], self[builtin_var::y]) += pair(self[var::drift], self[var::sink]);
//   }
//
// Game code is written at global scope (the descriptor declares the routines there) with
// `using namespace code;`.
// Variables are named by their record in the descriptor's variable table (var:: for instance and
// global variables, builtin_var:: for built-in ones), functions by their record in the function
// table (builtin_fn::); a user variable's record is also the slot it lives in. The frame of every
// routine links the call-stack record that error reports print; calls, with-blocks, targeted
// access and any variable access whose value leaves it or that goes past the in-place paths store
// in it the place in the source they are written at (by std::source_location default arguments:
// one store each). A variable read, written or compared in place raises nothing and stores
// nothing.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <source_location>
#include <type_traits>

#include "engine/base/hot_counters.h"
#include "engine/code/builtin_constant_list.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"
#include "engine/code/value_compare.h"
#include "engine/code/value_operators.h"
#include "engine/event/instance_run.h"
#include "engine/interpreter/record_place.h"
#include "engine/interpreter/with_iterator.h"
#include "engine/object/frame_fields.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/instance_float_fields.h"
#include "engine/variable/user_variable_record.h"

class SlotLayout;
struct RVariableRoutine;

// The in-place paths of variable access: always inline, so that what the code names where it is
// compiled (a field, a slot) folds into the access itself.
#define CODE_IN_PLACE [[gnu::always_inline]] inline

namespace code {

// The engine's named constants as the script names them (vk_left, c_white, ev_step, noone, ...),
// every one but the words compiled code has its own forms of (self, other, global, true, false).
#define CODE_CONSTANT(name, value) inline constexpr double name = value;
#define CODE_KEYWORD(name, value)
ENGINE_BUILTIN_CONSTANTS(CODE_CONSTANT, CODE_KEYWORD)
ENGINE_PLATFORM_CONSTANTS(CODE_CONSTANT)
#undef CODE_CONSTANT
#undef CODE_KEYWORD

// Binds the descriptor's name tables: built-in variable records and function records are looked
// up by name in the registries (records that name nothing get -1). user_count records come first
// and hold instance and global slots.
void bind_names(NameRecord* variables, int32_t user_count, NameRecord* functions);

// The run-time variable id of a variable record (100000 + slot for user variables).
int32_t variable_id(int32_t record);
int32_t function_id(int32_t record);

// The running routine: its call-stack record and its self and other.
class Frame {
public:
    // A run of a compiled routine, whose record names it.
    Frame(const CompiledRoutine& routine, CInstance* self_, CInstance* other_)
        : self(self_), outer_(current_), other(other_) {
        record_.routine = &routine;
        code_push_call_record(record_);
        current_ = this;
    }
    // A run of a routine named where it runs, with a record of the frame's own: its source file is
    // where the frame is made.
    Frame(const char* name, CInstance* self_, CInstance* other_, int first_line,
          std::source_location where = std::source_location::current())
        : self(self_), outer_(current_), other(other_), named_{name, where.file_name(), first_line} {
        record_.routine = &named_;
        code_push_call_record(record_);
        current_ = this;
    }
    ~Frame() {
        code_pop_call_record(record_);
        current_ = outer_;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The frame begun again for the next instance of a run: self and other are the instance, with
    // no statement's place yet. The frame is still current and its record the call stack's head:
    // every frame and code run the last instance's routine made put them back as it ended or
    // unwound.
    void start(CInstance* instance) {
        self = other = instance;
        record_.where = {};
    }
    // The place in the source about to run, kept for error reports.
    void at(const std::source_location& where) { record_.where = where; }
    // The same for the running routine, if any (with none, it goes to a frame no report reads).
    static void at_current(const std::source_location& where);
    // The running routine's frame; null when none runs.
    static Frame* current();
    // The same, or the frame current while none runs (no self or other, a record no report reads).
    static Frame* current_or_none() { return current_; }

    CInstance* self;

private:
    friend union NoRoutineFrame;
    struct NoRoutine {};
    constexpr explicit Frame(NoRoutine)
        : self(nullptr), record_{}, outer_(nullptr), other(nullptr), named_{} {}

    // Made with the routine alone: a compiled routine's record has no name or line of its own.
    CompiledCallRecord record_;
    Frame* outer_;
    static Frame* current_;

public:
    // Apart from self: a run's two stores of its instance stay two plain stores, where side by
    // side they would be made one wide store of the instance twice.
    CInstance* other;

private:
    // The routine of a frame made with its name.
    CompiledRoutine named_;
};

// The frame current while no routine runs: linked nowhere, so nothing reads its record, and never
// destroyed, so it stays current to the end.
union NoRoutineFrame {
    constexpr NoRoutineFrame() : frame(Frame::NoRoutine{}) {}
    ~NoRoutineFrame() {}
    Frame frame;
};
namespace detail {
inline constinit NoRoutineFrame g_noRoutineFrame;
}  // namespace detail
inline constinit Frame* Frame::current_ = &detail::g_noRoutineFrame.frame;

inline void Frame::at_current(const std::source_location& where) {
    current_->record_.where = where;
}
inline Frame* Frame::current() {
    return current_ != &detail::g_noRoutineFrame.frame ? current_ : nullptr;
}

// A variable's record (or a script argument's number) with the place in the source it is named
// at; a built-in's record brings the instance field it names, if any, and a user variable's the
// slot it lives in.
struct VarAt {
    VarAt(int32_t record_, std::source_location where_ = std::source_location::current())
        : record(record_), where(where_) {}
    VarAt(BuiltinVariableRecord builtin, std::source_location where_ = std::source_location::current())
        : record(builtin.record), where(where_), field(builtin.field), direct(builtin.direct) {}
    VarAt(UserVariableRecord user, std::source_location where_ = std::source_location::current())
        : record(user.record), where(where_), user_slot(user.record) {}
    int32_t record;
    std::source_location where;
    InstanceField field = InstanceField::none;
    DirectBuiltin direct = DirectBuiltin::none;
    int32_t user_slot = -1;  // -1: not known where the code was compiled
};

// A variable of an instance, of the global object or of a target, used as a value.
class Var {
public:
    enum Mode : uint8_t { kInstance, kGlobal, kTarget };
    Var(Mode mode, CInstance* instance, int32_t target, int32_t record, int32_t index = ARRAY_INDEX_NONE,
        InstanceField field = InstanceField::none, std::source_location where = {}, int32_t user_slot = -1,
        DirectBuiltin direct = DirectBuiltin::none, bool marks_unheard = false, char* run_row = nullptr)
        : instance_(instance),
          target_(target),
          record_(record),
          index_(index),
          user_slot_(user_slot),
          mode_(mode),
          field_(field),
          direct_(direct),
          marks_unheard_(marks_unheard),
          run_row_(run_row),
          where_(where) {}

    // The value leaves the variable (and may meet an operator that raises): its place is stored.
    CODE_IN_PLACE ScriptValue get() const {
        Frame::at_current(where_);
        // Inline where the code names a built-in's field, which then folds to a read of it, a
        // direct built-in, or a whole user variable or an element of its array holding a real; any
        // other read is out of line.
        if (field_ != InstanceField::none)
            if (const InstanceFloatField field = float_field()) return ScriptValue(field_value(field));
        if (double value; direct_read(value)) return ScriptValue(value);
        // A whole user variable named where the code was compiled, of self or the global object,
        // holding a real: copied in place as the out-of-line read copies it.
        if (user_slot_ >= 0 && index_ == ARRAY_INDEX_NONE) {
            ScriptValue* slot;
            if (held_slot_of(user_slot_, slot) && slot->kind_of() == VALUE_REAL)
                return value_arithmetic::real_like(*slot, slot->real);
        }
        // The same for an element of such a variable's array.
        if (const ScriptValue* element = held_element();
            element != nullptr && element->kind_of() == VALUE_REAL)
            return value_arithmetic::real_like(*element, element->real);
        return copy().get_out_of_line();
    }
    CODE_IN_PLACE void set(const ScriptValue& value) const {
        // An alarm of self or other, by element: set by a direct call (which, as the table's
        // setter, leaves a missing instance be).
        if (is_alarm_element()) {
            here();
            return instance_set_alarm(instance_, index_, value);
        }
        if (value.kind_of() == VALUE_REAL) {
            if (const InstanceFloatField field = float_field()) return set_field(field, float(value.real));
            if (set_held_real(value) || set_held_element_real(value)) return;
        }
        copy().set_variable(value);
    }
    operator ScriptValue() const { return get(); }
    // Tested as its value is tested (if, !, && and ||): a real or a bool read in place when it can be.
    CODE_IN_PLACE explicit operator bool() const {
        double value;
        if (compared_real(value)) return value > 0.5;
        return bool(get());
    }
    CODE_IN_PLACE double real() const {
        double value;
        if (direct_read(value) || plain_real(value)) return value;
        return copy().real_of_variable();
    }
    // The real a comparison takes (a real or a bool) when the variable is a float field, or a whole
    // user variable of self or the global object or an element of its array holding one, read in
    // place; false otherwise.
    CODE_IN_PLACE bool compared_real(double& out) const { return real_in_place(out, true); }
    // A copy made member by member, for calls out of line: the variable itself then needs no place
    // in memory on the paths that stay inline.
    Var copy() const {
        return Var(mode_, instance_, target_, record_, index_, field_, where_, user_slot_, direct_,
                   marks_unheard_, run_row_)
            .at_fixed_slot(fixed_layout_, fixed_local_);
    }
    // An element: row * 32000 + column.
    Var operator[](int32_t element) const {
        return Var(mode_, instance_, target_, record_, element, field_, where_, user_slot_, direct_,
                   marks_unheard_, run_row_)
            .at_fixed_slot(fixed_layout_, fixed_local_);
    }
    // The same variable, one of its object's fixed variables at local index `local` for instances
    // that keep their variables by the layout published at `layout` (SelfOf).
    CODE_IN_PLACE Var at_fixed_slot(SlotLayout* const* layout, int32_t local) && {
        fixed_layout_ = layout;
        fixed_local_ = local;
        return static_cast<Var&&>(*this);
    }

    CODE_IN_PLACE Var& operator=(const ScriptValue& value) {
        set(value);
        return *this;
    }
    // A number is written as the real it makes; an alarm takes it without the value made, and
    // raises nothing (no place is stored).
    CODE_IN_PLACE Var& operator=(double value) {
        if (is_alarm_element()) {
            if (instance_ != nullptr) instance_set_alarm(instance_, index_, value, place_row());
        } else {
            set(ScriptValue(value));
        }
        return *this;
    }
    Var& operator=(const Var& other) {
        set(other.get());
        return *this;
    }
    Var(const Var&) = default;
    CODE_IN_PLACE Var& operator+=(const ScriptValue& value) {
        if (!update_field(value, [](double a, double b) { return a + b; }) && !add_to_held_real(value))
            copy().add_to_variable(value);
        return *this;
    }
    CODE_IN_PLACE Var& operator-=(const ScriptValue& value) {
        if (!update_field(value, [](double a, double b) { return a - b; }))
            copy().subtract_from_variable(value);
        return *this;
    }
    CODE_IN_PLACE Var& operator*=(const ScriptValue& value) {
        if (!update_field(value, [](double a, double b) { return a * b; })) copy().multiply_variable(value);
        return *this;
    }
    CODE_IN_PLACE Var& operator/=(const ScriptValue& value) {
        if (!update_field(value, [](double a, double b) { return a / b; })) copy().divide_variable(value);
        return *this;
    }
    // The script's other compound assignments, through its operators on the variable's value.
    Var& operator%=(const ScriptValue& value) {
        set(get() % value);
        return *this;
    }
    Var& operator&=(const ScriptValue& value) {
        set(get() & value);
        return *this;
    }
    Var& operator|=(const ScriptValue& value) {
        set(get() | value);
        return *this;
    }
    Var& operator^=(const ScriptValue& value) {
        set(get() ^ value);
        return *this;
    }
    Var& operator++() { return *this += 1.0; }
    Var& operator--() { return *this -= 1.0; }
    // Another variable as the operand: a real one is read in place, not copied.
    CODE_IN_PLACE Var& operator+=(const Var& value) {
        double operand;
        if (!update_field_by(value, operand, [](double a, double b) { return a + b; }))
            copy().add_value_of(value.copy());
        return *this;
    }
    CODE_IN_PLACE Var& operator-=(const Var& value) {
        double operand;
        if (!update_field_by(value, operand, [](double a, double b) { return a - b; }))
            copy().subtract_value_of(value.copy());
        return *this;
    }
    CODE_IN_PLACE Var& operator*=(const Var& value) {
        double operand;
        if (!update_field_by(value, operand, [](double a, double b) { return a * b; }))
            copy().multiply_by_value_of(value.copy());
        return *this;
    }
    CODE_IN_PLACE Var& operator/=(const Var& value) {
        double operand;
        if (!update_field_by(value, operand, [](double a, double b) { return a / b; }))
            copy().divide_by_value_of(value.copy());
        return *this;
    }

private:
    friend class VarPair;
    // Self's x (this) and y, named whole.
    CODE_IN_PLACE bool is_place_with(const Var& y) const {
        return field_ == kPlaceX && y.field_ == kPlaceY && mode_ == kInstance && y.mode_ == kInstance &&
               index_ == ARRAY_INDEX_NONE && y.index_ == ARRAY_INDEX_NONE && instance_ != nullptr &&
               y.instance_ == instance_ && y.marks_unheard_ == marks_unheard_;
    }
    // May read x or y: names either, or a record found only at run time.
    CODE_IN_PLACE bool may_read_place() const {
        return field_ == kPlaceX || field_ == kPlaceY || (field_ == InstanceField::none && user_slot_ < 0);
    }
    // The place's dense fields: a run entry's, else the instance's own.
    CODE_IN_PLACE frame_fields::Row place_row() const {
        return marks_unheard_ ? frame_fields::Row(run_row_) : instance_->fields();
    }
    // x (this) and y moved by two reals read in place, neither of which may be x or y: one write of
    // the pair, true. False for anything else, with nothing written.
    CODE_IN_PLACE bool move_place_by(const Var& y, const Var& dx, const Var& dy) const {
        if (!is_place_with(y) || dx.may_read_place() || dy.may_read_place()) return false;
        double by_x, by_y;
        if (__builtin_expect(!dx.plain_real(by_x) || !dy.plain_real(by_y), 0)) return false;
        if (marks_unheard_)
            place_row().move_by(by_x, by_y);
        else
            instance_->move_by(by_x, by_y);
        return true;
    }
    static constexpr InstanceField kPlaceX = instance_field_named("x");
    static constexpr InstanceField kPlaceY = instance_field_named("y");
    // A direct built-in of self or other read by its call: the sprite's size named whole, an alarm
    // by element; false for any other naming, or without an instance.
    CODE_IN_PLACE bool direct_read(double& out) const {
        if (direct_ == DirectBuiltin::none || mode_ != kInstance || instance_ == nullptr) return false;
        switch (direct_) {
            case DirectBuiltin::sprite_width:
                if (index_ != ARRAY_INDEX_NONE) return false;
                out = instance_sprite_width(*instance_);
                return true;
            case DirectBuiltin::sprite_height:
                if (index_ != ARRAY_INDEX_NONE) return false;
                out = instance_sprite_height(*instance_);
                return true;
            case DirectBuiltin::alarm:
                if (index_ == ARRAY_INDEX_NONE) return false;
                out = instance_alarm(*instance_, index_);
                return true;
            case DirectBuiltin::none:
                break;
        }
        return false;
    }
    // The record's place when the variable is named whole (no element), else null.
    CODE_IN_PLACE const detail::RecordPlace* whole_place() const {
        if (index_ != ARRAY_INDEX_NONE || uint32_t(record_) >= g_hot.interpreter.record_place_count())
            return nullptr;
        const detail::RecordPlace* place = &g_hot.interpreter.record_places()[record_];
        if (place == nullptr) __builtin_unreachable();  // the table is there when it has records
        return place;
    }
    // A float field of self read and written: in a run entry through the dense fields the run
    // found, else through the instance.
    CODE_IN_PLACE double field_value(const InstanceFloatField& field) const {
        return marks_unheard_ ? field.get(*instance_, frame_fields::Row(run_row_)) : field.get(*instance_);
    }
    CODE_IN_PLACE void set_field(const InstanceFloatField& field, float value) const {
        // float_field() gives a field only with an instance; said again for builds that do not
        // carry that test here.
        if (instance_ == nullptr) [[unlikely]]
            return;
        if (marks_unheard_)
            field.set(*instance_, frame_fields::Row(run_row_), value, true);
        else
            field.set(*instance_, value);
    }
    // The float field of self's or other's built-in read or written whole, else an empty one: the
    // one the record named where the code was compiled, or else the one bound to it at start-up.
    CODE_IN_PLACE InstanceFloatField float_field() const {
        if (mode_ != kInstance || instance_ == nullptr) return {};
        if (field_ != InstanceField::none)
            return index_ == ARRAY_INDEX_NONE ? instance_float_field(field_) : InstanceFloatField{};
        if (user_slot_ >= 0) return {};
        const detail::RecordPlace* place = whole_place();
        return place != nullptr ? place->field : InstanceFloatField{};
    }
    // The slot of user variable `user_slot` of self or the global object when it has one; never
    // adds one.
    CODE_IN_PLACE bool held_slot_of(int32_t user_slot, ScriptValue*& out) const {
        // An instance keeps its variables by its object's layout from the time it is made, and
        // every layout covers the slots the code was compiled with.
        if (mode_ == kInstance) {
            if (instance_ == nullptr) return false;
            if (fixed_local_ >= 0 && user_slot == user_slot_ &&
                instance_->find_fixed_slot(*fixed_layout_, fixed_local_, out))
                return true;
            // Found apart: a search out of line then takes the address of its own, and `out`
            // stays in a register on the paths above.
            ScriptValue* found;
            if (!(user_slot_ >= 0 ? instance_->find_covered_slot(user_slot, found)
                                  : instance_->find_laid_out_slot(user_slot, found)))
                return false;
            out = found;
            return true;
        }
        // The global object keeps its slots by id.
        if (mode_ != kGlobal || uint32_t(user_slot) >= uint32_t(g_hot.code.global_slot_capacity()))
            return false;
        out = &g_hot.code.global_slots()[user_slot];
        return true;
    }
    // The element of a user variable of self or the global object named where the code was
    // compiled, with an element its array has, else null; never adds a slot. The first form also
    // gives the variable's slot.
    CODE_IN_PLACE ScriptValue* held_element(ScriptValue*& slot) const {
        if (user_slot_ < 0 || index_ == ARRAY_INDEX_NONE || !held_slot_of(user_slot_, slot)) return nullptr;
        return array_element_at(*slot, index_);
    }
    CODE_IN_PLACE const ScriptValue* held_element() const {
        ScriptValue* slot;
        return held_element(slot);
    }
    // The slot a whole user variable lives in: the one the record named where the code was
    // compiled, or else the one bound to it at start-up; -1 for any other variable.
    CODE_IN_PLACE int32_t whole_user_slot() const {
        if (user_slot_ >= 0) return index_ == ARRAY_INDEX_NONE ? user_slot_ : -1;
        const detail::RecordPlace* place = whole_place();
        return place != nullptr ? place->user_slot : -1;
    }
    // The slot of a whole user variable of self or the global object when it has one, else null;
    // never adds one.
    CODE_IN_PLACE ScriptValue* held_user_slot() const {
        const int32_t user_slot = whole_user_slot();
        ScriptValue* slot;
        return user_slot >= 0 && held_slot_of(user_slot, slot) ? slot : nullptr;
    }
    // The variable's real when it is a float field, or a whole user variable of self or the global
    // object or an element of its array holding a real (or, with bools, a bool), read in place;
    // false otherwise. A record names a user variable or a built-in, never both: the user variable
    // is looked for first.
    CODE_IN_PLACE bool real_in_place(double& out, bool bools) const {
        if (field_ != InstanceField::none) {
            const InstanceFloatField field = float_field();
            if (!field) return false;
            out = field_value(field);
            return true;
        }
        if (const int32_t user_slot = whole_user_slot(); user_slot >= 0) {
            ScriptValue* slot;
            return held_slot_of(user_slot, slot) && held_real(*slot, bools, out);
        }
        if (user_slot_ >= 0) {
            const ScriptValue* element = held_element();
            return element != nullptr && held_real(*element, bools, out);
        }
        const detail::RecordPlace* place = whole_place();
        if (place == nullptr) return false;
        if (mode_ != kInstance || instance_ == nullptr || !place->field) return false;
        out = field_value(place->field);
        return true;
    }
    CODE_IN_PLACE bool plain_real(double& out) const { return real_in_place(out, false); }
    // A held value's real when it holds a real (or, with bools, a bool).
    CODE_IN_PLACE static bool held_real(const ScriptValue& held, bool bools, double& out) {
        if (!(bools ? value_compares_as_real(held) : held.kind_of() == VALUE_REAL)) return false;
        out = held.real;
        return true;
    }
    // A real operand combined with a float field in place, as a read, the operator on the two
    // reals and a write would; false when the variable is no such field or the operand no real.
    template <class Op>
    CODE_IN_PLACE bool update_field(const ScriptValue& value, Op op) {
        if (value.kind_of() != VALUE_REAL) return false;
        const InstanceFloatField field = float_field();
        if (!field) return false;
        set_field(field, float(op(field_value(field), value.real)));
        return true;
    }
    // The same with a variable as the operand, read in place when it holds a real.
    template <class Op>
    CODE_IN_PLACE bool update_field_by(const Var& value, double& operand, Op op) {
        const InstanceFloatField field = float_field();
        if (!field || !value.plain_real(operand)) return false;
        set_field(field, float(op(field_value(field), operand)));
        return true;
    }
    // A real added to a whole user variable of self that holds a real, in place as the value's
    // operator adds; false for anything else.
    CODE_IN_PLACE bool add_to_held_real(const ScriptValue& value) {
        if (value.kind_of() != VALUE_REAL || mode_ != kInstance) return false;
        ScriptValue* slot = held_user_slot();
        if (slot == nullptr || slot->kind_of() != VALUE_REAL) return false;
        slot->real += value.real;
        return true;
    }
    // A real written into a whole user variable of self or the global object that holds a value
    // with no reference, in place as the out-of-line write leaves it: an instance's slot takes the
    // value's flags, the global object's keeps its own. False for anything else.
    CODE_IN_PLACE bool set_held_real(const ScriptValue& value) const {
        ScriptValue* slot = held_user_slot();
        if (slot == nullptr || slot->holds_reference() || slot->kind_of() == VALUE_UNSET) return false;
        if (mode_ != kGlobal) slot->flags = value.flags & ~VALUE_FLAG_OWNED;
        slot->kind = value.kind;
        slot->real = value.real;
        return true;
    }
    // The same for an element that the array of a user variable of self or the global object
    // already has, in an array the variable's slot owns (so written in place, as the out-of-line
    // write writes it), over a value with no reference. False for anything else.
    CODE_IN_PLACE bool set_held_element_real(const ScriptValue& value) const {
        ScriptValue* slot;
        ScriptValue* element = held_element(slot);
        if (element == nullptr || slot->array->owner != slot || element->holds_reference()) return false;
        element->flags = value.flags & ~VALUE_FLAG_OWNED;
        element->kind = value.kind;
        element->real = value.real;
        return true;
    }
    // Stores the variable's place in the running routine's frame: every path past the in-place ones
    // does, before anything there can raise.
    void here() const { Frame::at_current(where_); }
    // An alarm of self or other named by element, which a direct call writes.
    bool is_alarm_element() const {
        return direct_ == DirectBuiltin::alarm && mode_ == kInstance && index_ != ARRAY_INDEX_NONE;
    }
    // The instance or global object holding a whole user variable, else null.
    VQObjectBase* direct_owner() const;
    // The slot itself (to write) for a whole user variable of an instance or the global object,
    // else null.
    ScriptValue* direct() const;
    // The built-in table's entry of an instance built-in, else null.
    const RVariableRoutine* builtin_entry() const;
    // get() past a named built-in's field: a field bound to the record, a held user variable (a
    // real copied as it stands), or else get_variable().
    ScriptValue get_out_of_line() const;
    // Any other variable, through slots, the table's routines or a target.
    ScriptValue get_variable() const;
    void set_variable(const ScriptValue& value) const;
    double real_of_variable() const;
    void add_to_variable(const ScriptValue& value);
    void subtract_from_variable(const ScriptValue& value);
    void multiply_variable(const ScriptValue& value);
    void divide_variable(const ScriptValue& value);
    // The operators with any other variable as the operand, through its value.
    void add_value_of(const Var& value);
    void subtract_value_of(const Var& value);
    void multiply_by_value_of(const Var& value);
    void divide_by_value_of(const Var& value);

    CInstance* instance_;
    int32_t target_;
    int32_t record_;
    int32_t index_;
    int32_t user_slot_;  // -1: found through the record at run time
    Mode mode_;
    InstanceField field_;
    DirectBuiltin direct_;
    bool marks_unheard_;  // nothing hears the box marks (Inst::RunEntry)
    // A run entry's: the instance's dense fields, found by the run. Set exactly when the flag
    // above is, which stays apart as a constant the compiled code folds, where a test of this
    // pointer would stay in every field access of a run.
    char* run_row_;
    std::source_location where_;
    // One of self's object's fixed variables: its local index, for an instance keeping its
    // variables by the layout published at fixed_layout_ (else -1).
    SlotLayout* const* fixed_layout_ = nullptr;
    int32_t fixed_local_ = -1;
};

// Two variables named together: `pair(self[builtin_var::x], self[builtin_var::y]) +=
// pair(self[var::dx], self[var::dy])` is the script's `x += dx; y += dy`, and does what the two
// statements do in that order; `pair(...).outside(left, top, right, bottom)` the four comparisons
// of a box test. Self's place moved by two reals is one write of the pair (CInstance::move_by);
// anything else, the two statements.
class VarPair {
public:
    VarPair(const Var& first, const Var& second) : first_(first), second_(second) {}
    CODE_IN_PLACE VarPair& operator+=(const VarPair& by) {
        if (!first_.move_place_by(second_, by.first_, by.second_)) {
            first_ += by.first_;
            second_ += by.second_;
        }
        return *this;
    }
    // `first < left || first > right || second < top || second > bottom`, compared as the script
    // compares (within the epsilon, a NaN above). Self's place against bounds that floats hold is
    // asked as one pair first: the comparisons are made only when it may lie outside.
    bool outside(double left, double top, double right, double bottom) const;
    // `first.real()` then `second.real()`. Both read in place, when both can be (else false): a
    // caller that reads them out of line otherwise, in a call of its own that gives both, keeps
    // neither value across a call.
    struct Reals {
        double first, second;
    };
    CODE_IN_PLACE bool reals_in_place(Reals& both) const {
        // A read in place has no effect, so the second is read first: two slots of one array
        // (the global object's, say) are then bound-tested once, by the later slot's test.
        Reals read;
        if (!(second_.direct_read(read.second) || second_.plain_real(read.second)) ||
            !(first_.direct_read(read.first) || first_.plain_real(read.first)))
            return false;
        both = read;
        return true;
    }
    Reals reals() const {
        const double first = first_.real();
        return {first, second_.real()};
    }

private:
    Var first_;
    Var second_;
};
CODE_IN_PLACE VarPair pair(const Var& first, const Var& second) {
    return VarPair(first, second);
}

// self or other of the running routine: the instance itself, so that code holds it where it
// likes (a with-block's body has a self and an other of its own, see WITH).
class Inst {
public:
    explicit Inst(CInstance* instance) : instance_(instance) {}
    // The instance of a run entry, which runs only while nothing hears the box marks
    // (InstanceRun::walk): its moves mark its box without asking who hears.
    struct RunEntry {};
    // The run also gives the instance's dense fields, found from its address as it tested the
    // instance: its fields are then reached without reading the instance.
    Inst(CInstance* instance, RunEntry, frame_fields::Row row)
        : instance_(instance), marks_unheard_(true), run_row_(row.address()) {}
    Var operator[](const VarAt& at) const {
        return Var(Var::kInstance, instance_, 0, at.record, ARRAY_INDEX_NONE, at.field, at.where,
                   at.user_slot, at.direct, marks_unheard_, run_row_);
    }
    CInstance* get() const { return instance_; }
    // A template, so that self[record] finds no built-in subscript of the pointer to compete with
    // the variable access above.
    template <class T>
    requires std::is_convertible_v<CInstance*, T>
    operator T() const { return instance_; }

private:
    CInstance* instance_;
    bool marks_unheard_ = false;
    char* run_row_ = nullptr;
};

}  // namespace code

// Where the objects' layouts with fixed variables are published (slot_layouts_fix), one place for
// each of the game's objects: defined by the game's generated descriptor unit, read by its code.
extern SlotLayout* game_fixed_slot_layouts[];

namespace code {

// self of an object's own event, typed with the event's tag (GAME_EVENT), made from its object's
// as the generated header gives it. The tag of an object with fixed variables (the variables its
// own events name) has the object's index and their local slots, `fixed_slot(record)`, -1 for any
// other. Those are read and written at their slots, known where the code is compiled, when the
// instance keeps its variables by the object's layout; any other instance that runs the event (a
// child's, one that changed object) through its own layout, as every other variable.
template <class Object>
class SelfOf : public Inst {
public:
    static constexpr bool kFixedSlots = requires { Object::index, Object::fixed_slot(0); };
    SelfOf(const Inst& instance) : Inst(instance) {}
    CODE_IN_PLACE Var operator[](const VarAt& at) const {
        if constexpr (kFixedSlots) {
            const int32_t local = at.user_slot >= 0 ? Object::fixed_slot(at.user_slot) : -1;
            if (local >= 0)
                return Inst::operator[](at).at_fixed_slot(&game_fixed_slot_layouts[Object::index], local);
        }
        return Inst::operator[](at);
    }
};

struct Global {
    Var operator[](const VarAt& at) const {
        return Var(Var::kGlobal, nullptr, 0, at.record, ARRAY_INDEX_NONE, InstanceField::none, at.where,
                   at.user_slot);
    }
};
inline constexpr Global global{};

// Variables of another instance, an object's instances (reads the first, writes all) or all (-3).
class Target {
public:
    explicit Target(int32_t target) : target_(target) {}
    Var operator[](const VarAt& at) const {
        return Var(Var::kTarget, nullptr, target_, at.record, ARRAY_INDEX_NONE, InstanceField::none,
                   at.where);
    }

private:
    int32_t target_;
};
Target on(int32_t target, std::source_location where = std::source_location::current());
Target on(const ScriptValue& target, std::source_location where = std::source_location::current());

// A function record with the place it is called from.
struct Fn {
    Fn(int32_t record_, std::source_location where_ = std::source_location::current())
        : record(record_), where(where_) {}
    int32_t record;
    std::source_location where;
};

// Argument values and the pointers a callee reads them through, any count.
template <size_t N>
struct ArgumentList {
    template <class... A>
    explicit ArgumentList(const A&... a) : values{ScriptValue(a)...} {
        for (size_t i = 0; i < N; ++i) pointers[i] = &values[i];
    }
    ScriptValue values[N + 1];
    ScriptValue* pointers[N + 1];
};
// No arguments: no values to make.
template <>
struct ArgumentList<0> {
    explicit ArgumentList() = default;
    ScriptValue* pointers[1] = {nullptr};
};

ScriptValue call_builtin(const Fn& fn, int32_t count, ScriptValue** arguments);
// The same over an array of values, for calls whose argument count is known only at run time.
ScriptValue call_values(const Fn& fn, int32_t count, ScriptValue* values);
template <class... A>
ScriptValue call(const Fn& fn, const A&... a) {
    ArgumentList<sizeof...(A)> list(a...);
    return call_builtin(fn, int32_t(sizeof...(A)), list.pointers);
}
// A built-in with an answer of its own named where the code is compiled, of one number: the answer
// worked out in place, outside a profiled frame (which marks each built-in's call); of anything
// else, through the function table.
template <class A>
CODE_IN_PLACE ScriptValue call(const FunctionRecord& fn, const A& a,
                               std::source_location where = std::source_location::current()) {
    const ScriptValue value(a);
    if (!g_hot.base.profiled_frame() && value_compares_as_real(value)) [[likely]] {
        Frame::current_or_none()->at(where);
        return ScriptValue(fn.answer(value.real));
    }
    ArgumentList<1> list(value);
    return call_builtin(Fn(fn.record, where), 1, list.pointers);
}

// A script by index (its arguments consumed); real 0 when there is no such script.
struct ScriptAt {
    ScriptAt(int32_t index_, std::source_location where_ = std::source_location::current())
        : index(index_), where(where_) {}
    int32_t index;
    std::source_location where;
};
ScriptValue run_script_index(const ScriptAt& script, int32_t count, ScriptValue* arguments);
template <class... A>
ScriptValue script(const ScriptAt& at, const A&... a) {
    ScriptValue arguments[sizeof...(A) + 1] = {ScriptValue(a)...};
    return run_script_index(at, int32_t(sizeof...(A)), arguments);
}

// A script's routine called directly, as compiled code calls another script.
struct Routine {
    Routine(ScriptRoutine fn_, std::source_location where_ = std::source_location::current())
        : fn(fn_), where(where_) {}
    ScriptRoutine fn;
    std::source_location where;
};
// The script's routine run for the running routine's self and other (none when no routine runs),
// from the call's place, with a result that starts as real 0.
CODE_IN_PLACE ScriptValue run_script_routine(const Routine& routine, int32_t count, ScriptValue** arguments) {
    // With no routine running, the frame current is the one no report reads, with no self or other.
    Frame* frame = Frame::current_or_none();
    frame->at(routine.where);
    ScriptValue result(0.0);
    routine.fn(frame->self, frame->other, result, count, arguments);
    return result;
}
template <class... A>
CODE_IN_PLACE ScriptValue script(const Routine& routine, const A&... a) {
    ArgumentList<sizeof...(A)> list(a...);
    return run_script_routine(routine, int32_t(sizeof...(A)), list.pointers);
}
// No arguments: no array (a script reads none past its count).
CODE_IN_PLACE ScriptValue script(const Routine& routine) {
    return run_script_routine(routine, 0, nullptr);
}

// A script whose body its callers see (GAME_INLINE_SCRIPT), called in place for the running
// routine's self and other, from the call's place: its value is the call's, with no result to make
// first.
template <ScriptValue (*Run)(CInstance*, CInstance*, int, ScriptValue**), class... A>
CODE_IN_PLACE ScriptValue run_in_place(const std::source_location& where, const A&... a) {
    // No arguments: no array (a script reads none past its count).
    if constexpr (sizeof...(A) == 0) {
        Frame* frame = Frame::current_or_none();
        frame->at(where);
        return Run(frame->self, frame->other, 0, nullptr);
    } else {
        ArgumentList<sizeof...(A)> list(a...);
        Frame* frame = Frame::current_or_none();
        frame->at(where);
        return Run(frame->self, frame->other, int32_t(sizeof...(A)), list.pointers);
    }
}

// A script's arguments: argument[i] (undefined past the count), argument.count.
struct Args {
    int32_t count;
    ScriptValue** values;
    const ScriptValue& operator[](const VarAt& i) const;
};

// Three-way comparison of values; reals are equal within the current comparison epsilon
// (math_set_epsilon), so a < b only when a is lower by more than it.
int compare(const ScriptValue& a, const ScriptValue& b);
// The same for a variable's value.
int compare(Var a, const ScriptValue& b);
int compare(Var a, double b);
int compare(const ScriptValue& a, double b);

// A with-block: the loop body runs once per instance, self and other follow it.
class WithBlock {
public:
    WithBlock(int32_t target, std::source_location where = std::source_location::current());
    WithBlock(const ScriptValue& target, std::source_location where = std::source_location::current());
    ~WithBlock();
    WithBlock(const WithBlock&) = delete;
    WithBlock& operator=(const WithBlock&) = delete;
    bool next();
    // The instance the body runs for, and the self it ran for before the block.
    CInstance* self() const { return frame_->self; }
    CInstance* other() const { return frame_->other; }

private:
    Frame* frame_;
    WithIterator it_;
    int32_t count_;
    bool started_ = false;
};

}  // namespace code

namespace code {
// Each operator's answer for two reals as compare() gives it: equal within the epsilon, NaN
// above. Where the epsilon is above zero (math_set_epsilon keeps it so) each is one test of the
// difference: it is below zero exactly when a is below b (it is zero only for equal reals, keeps
// its sign when it overflows, and is NaN when either is). Against a constant most answers come
// from the order alone (a bounds test), so there the order is tested first and the difference
// taken only where the epsilon may change the answer; its sign is then known, and so is its size:
// b - a where a is below b (the negated difference, exactly), a - b elsewhere.
inline bool within_epsilon(double difference) {
    return std::fabs(difference) <= g_hot.code.comparison_epsilon();
}
[[gnu::always_inline]] inline bool either_constant(double a, double b) {
    return __builtin_constant_p(a) || __builtin_constant_p(b);
}
[[gnu::always_inline]] inline bool reals_less(double a, double b) {
    if (either_constant(a, b)) return a < b && !(b - a <= g_hot.code.comparison_epsilon());
    return b - a > g_hot.code.comparison_epsilon();
}
[[gnu::always_inline]] inline bool reals_less_equal(double a, double b) {
    if (either_constant(a, b)) return a < b || a - b <= g_hot.code.comparison_epsilon();
    return a - b <= g_hot.code.comparison_epsilon();
}
[[gnu::always_inline]] inline bool reals_greater(double a, double b) {
    if (either_constant(a, b)) return !(a < b) && !(a - b <= g_hot.code.comparison_epsilon());
    return !(a - b <= g_hot.code.comparison_epsilon());
}
[[gnu::always_inline]] inline bool reals_greater_equal(double a, double b) {
    if (either_constant(a, b)) return !(a < b) || b - a <= g_hot.code.comparison_epsilon();
    return !(b - a > g_hot.code.comparison_epsilon());
}
inline bool reals_equal(double a, double b) {
    return within_epsilon(a - b);
}
inline bool reals_not_equal(double a, double b) {
    return !within_epsilon(a - b);
}
}  // namespace code

// Reals (and bools) on both sides compare in place (a variable's test inline where the code
// compares, so that its read folds there); any other kind through compare().
#define CODE_CMP_OP(op, reals_answer)                                                              \
    CODE_IN_PLACE bool operator op(const code::Var& a, const ScriptValue& b) {                     \
        double x;                                                                                  \
        if (value_compares_as_real(b) && a.compared_real(x)) return code::reals_answer(x, b.real); \
        return code::compare(a.copy(), b) op 0;                                                    \
    }                                                                                              \
    CODE_IN_PLACE bool operator op(const code::Var& a, double b) {                                 \
        double x;                                                                                  \
        if (a.compared_real(x)) return code::reals_answer(x, b);                                   \
        return code::compare(a.copy(), b) op 0;                                                    \
    }                                                                                              \
    inline bool operator op(const ScriptValue& a, const ScriptValue& b) {                          \
        if (value_compares_as_real(a) && value_compares_as_real(b))                                \
            return code::reals_answer(a.real, b.real);                                             \
        return code::compare(a, b) op 0;                                                           \
    }                                                                                              \
    inline bool operator op(const ScriptValue& a, double b) {                                      \
        if (value_compares_as_real(a)) return code::reals_answer(a.real, b);                       \
        return code::compare(a, b) op 0;                                                           \
    }
CODE_CMP_OP(<, reals_less)
CODE_CMP_OP(<=, reals_less_equal)
CODE_CMP_OP(>, reals_greater)
CODE_CMP_OP(>=, reals_greater_equal)
CODE_CMP_OP(==, reals_equal)
CODE_CMP_OP(!=, reals_not_equal)
#undef CODE_CMP_OP

// Defined here, after the comparisons it makes.
CODE_IN_PLACE bool code::VarPair::outside(double left, double top, double right, double bottom) const {
    const auto is_float = [](double v) { return double(float(v)) == v; };
    if (first_.is_place_with(second_) && is_float(left) && is_float(top) && is_float(right) &&
        is_float(bottom) &&
        !first_.place_row().may_leave_box(float(left), float(top), float(right), float(bottom)))
        return false;
    return first_ < left || first_ > right || second_ < top || second_ > bottom;
}

// A with-block: its body runs for each instance of the target, with that instance as its self
// and the self before the block as its other.
#define WITH(target)                                               \
    for (code::WithBlock with_block_(target); with_block_.next();) \
        if ([[maybe_unused]] code::Inst self(with_block_.self()), other(with_block_.other()); true)

#define CODE_BODY_PARAMS \
    [[maybe_unused]] code::Frame &frame_, [[maybe_unused]] code::Inst self, [[maybe_unused]] code::Inst other
// An object's event: self is typed with the event's tag.
#define CODE_EVENT_PARAMS(tag)                                                     \
    [[maybe_unused]] code::Frame &frame_, [[maybe_unused]] code::SelfOf<tag> self, \
        [[maybe_unused]] code::Inst other

// An object's tag is a macro of its name, defined only for an object with fixed variables, by the
// generated header or by the options its game source is compiled with:
//   #define CODE_OBJECT_<object> ~, CODE_FIXED_SLOTS(<index>, case <record>: return <local>; ...)
// CODE_TAG_MEMBERS(CODE_OBJECT_<object>, , ) gives the members it stands for; the name alone, when
// it is not defined, gives none.
#define CODE_FIXED_SLOTS(object_index, cases)                                    \
    static constexpr int32_t index = object_index;                               \
    [[gnu::always_inline]] static constexpr int32_t fixed_slot(int32_t record) { \
        switch (record) { cases default : return -1; }                           \
    }
#define CODE_TAG_MEMBERS_(probe, members, ...) members
#define CODE_TAG_MEMBERS(...) CODE_TAG_MEMBERS_(__VA_ARGS__)

namespace code {
// The run entry of an object event: the body for each instance the run gives, under one frame. A
// fatal error stops only its own instance's run, as when each instance has a run of its own. The
// step event's body is inline in its own copy of the loop; every other kind's calls the body from
// the one loop of run_event_calling.
template <class Taking = InstanceRun::Taking, typename Body>
void run_event_loop(InstanceRun& run, Body body, const CompiledRoutine& routine) {
    Frame frame(routine, nullptr, nullptr);
    Taking taking(run);
    CInstance* instance = nullptr;
    // The handler encloses the loop, which is entered again after it: the loop's state then stays
    // in registers across the routines.
    for (;;) {
        try {
            while ((instance = taking.next(instance)) != nullptr) {
                frame.start(instance);
                const frame_fields::Row row = taking.row(instance);
                body(frame, Inst(instance, Inst::RunEntry{}, row), Inst(instance, Inst::RunEntry{}, row));
            }
            return;
        } catch (const ScriptAbort&) {
            if (!taking.outermost()) throw;
        }
    }
}
void run_event_calling(InstanceRun& run, void (*body)(Frame&, Inst, Inst), const CompiledRoutine& routine);
// Whether an event body's self has fixed variables, which the body reads in the instance's record.
template <class F>
inline constexpr bool kBodyReadsRecords = false;
template <class Object>
inline constexpr bool kBodyReadsRecords<void (*)(Frame&, SelfOf<Object>, Inst)> = SelfOf<Object>::kFixedSlots;

// The number of an object event whose body that is (GAME_EVENT), -1 for any other body.
template <class F>
inline constexpr int32_t kEventNumber = -1;
template <class Object>
requires requires {
    Object::kEventNumber;
}
inline constexpr int32_t kEventNumber<void (*)(Frame&, SelfOf<Object>, Inst)> = Object::kEventNumber;

// A body that reads its instances' records runs over a taking that asks for them ahead, when the
// run is long enough for it to ask: the body is inline in both loops.
template <auto Body>
void run_event(InstanceRun& run, const CompiledRoutine& routine) {
    const auto body = [](Frame & frame, Inst self, Inst other) __attribute__((always_inline)) {
        Body(frame, self, other);
    };
    if constexpr (kBodyReadsRecords<decltype(Body)>)
        if (run.asks_ahead()) return run_event_loop<InstanceRun::AheadTaking>(run, body, routine);
    run_event_loop(run, body, routine);
}
template <auto Body>
void run_event_called(InstanceRun& run, const CompiledRoutine& routine) {
    run_event_calling(
        run, [](Frame& frame, Inst self, Inst other) { Body(frame, self, other); }, routine);
}
// An alarm's run may serve every instance whose alarm fires in the frame: its body is inline in
// both loops, the one that counts the alarms down as it takes the instances and the plain one.
template <auto Body>
void run_alarm_event(InstanceRun& run, const CompiledRoutine& routine) {
    const auto body = [](Frame & frame, Inst self, Inst other) __attribute__((always_inline)) {
        // The run's frame is current at each instance (Frame::start): a script the body calls in
        // place takes its self and other from the stores just made.
        if (Frame::current_or_none() != &frame) __builtin_unreachable();
        Body(frame, self, other);
    };
    // An alarm event's body serves its own alarm's runs.
    constexpr int32_t kAlarm = kEventNumber<decltype(Body)>;
    if constexpr (kAlarm >= 0)
        if (run.counts_alarm(kAlarm))
            return run_event_loop<InstanceRun::AlarmTakingOf<kAlarm>>(run, body, routine);
    if (run.counts_alarm())
        run_event_loop<InstanceRun::AlarmTaking>(run, body, routine);
    else
        run_event_loop(run, body, routine);
}
}  // namespace code

// How an event kind's bodies are compiled. A step or alarm event runs in its pass's run entry for
// one instance after another: its body is inline there (and in its direct entry). Every other
// kind's run entry serves few instances, if any, and calls the body.
#define CODE_EVENT_BODY_Step [[gnu::always_inline]] inline
#define CODE_EVENT_BODY_Create
#define CODE_EVENT_BODY_Destroy
#define CODE_EVENT_BODY_Alarm [[gnu::always_inline]] inline
#define CODE_EVENT_BODY_Collision
#define CODE_EVENT_BODY_Keyboard
#define CODE_EVENT_BODY_Mouse
#define CODE_EVENT_BODY_Other
#define CODE_EVENT_BODY_Draw
#define CODE_EVENT_BODY_KeyPress
#define CODE_EVENT_BODY_KeyRelease
#define CODE_EVENT_BODY_CleanUp
#define CODE_EVENT_BODY_Gesture
#define CODE_EVENT_BODY_PreCreate
// And the loop of its run entry.
#define CODE_EVENT_RUN_Step code::run_event
#define CODE_EVENT_RUN_Create code::run_event_called
#define CODE_EVENT_RUN_Destroy code::run_event_called
#define CODE_EVENT_RUN_Alarm code::run_alarm_event
#define CODE_EVENT_RUN_Collision code::run_event_called
#define CODE_EVENT_RUN_Keyboard code::run_event_called
#define CODE_EVENT_RUN_Mouse code::run_event_called
#define CODE_EVENT_RUN_Other code::run_event_called
#define CODE_EVENT_RUN_Draw code::run_event_called
#define CODE_EVENT_RUN_KeyPress code::run_event_called
#define CODE_EVENT_RUN_KeyRelease code::run_event_called
#define CODE_EVENT_RUN_CleanUp code::run_event_called
#define CODE_EVENT_RUN_Gesture code::run_event_called
#define CODE_EVENT_RUN_PreCreate code::run_event_called

// A compiled routine's record: its name, and its source file and first line where it is written.
#define CODE_ROUTINE(record, name)                                  \
    static constexpr CompiledRoutine record {                       \
        name, std::source_location::current().file_name(), __LINE__ \
    }

namespace code {
template <bool Seen>
struct FixedSlotsSeen {};
// The local slot of a record in an event of Object, as the event's self reads it (SelfOf).
template <class Object>
int32_t fixed_slot_seen(int32_t record) {
    if constexpr (SelfOf<Object>::kFixedSlots)
        return Object::fixed_slot(record);
    else
        return -1;
}
}  // namespace code

// An object event: pvl_Object_<object>_<event>_<number>(self, other), its run entry
// pvl_Object_<object>_<event>_<number>_run(run), and the slots its self sees,
// pvl_Object_<object>_<event>_<number>_slot (FixedSlotWitness: its parameter's type says whether
// the object's tag was seen).
#define GAME_EVENT(object, event, number)                                                     \
    struct pvl_Object_##object##_##event##_##number##_tag {                                   \
        CODE_TAG_MEMBERS(CODE_OBJECT_##object, , )                                            \
        static constexpr int32_t kEventNumber = number;                                       \
    };                                                                                        \
    CODE_EVENT_BODY_##event static void pvl_Object_##object##_##event##_##number##_body(      \
        CODE_EVENT_PARAMS(pvl_Object_##object##_##event##_##number##_tag));                   \
    CODE_ROUTINE(pvl_Object_##object##_##event##_##number##_routine,                          \
                 "pvl_Object_" #object "_" #event "_" #number);                               \
    void pvl_Object_##object##_##event##_##number(CInstance* self_, CInstance* other_) {      \
        code::Frame frame(pvl_Object_##object##_##event##_##number##_routine, self_, other_); \
        pvl_Object_##object##_##event##_##number##_body(frame, code::Inst(frame.self),        \
                                                        code::Inst(frame.other));             \
    }                                                                                         \
    void pvl_Object_##object##_##event##_##number##_run(InstanceRun& run) {                   \
        CODE_EVENT_RUN_##event<pvl_Object_##object##_##event##_##number##_body>(              \
            run, pvl_Object_##object##_##event##_##number##_routine);                         \
    }                                                                                         \
    [[maybe_unused]] int32_t pvl_Object_##object##_##event##_##number##_slot(                 \
        const code::FixedSlotsSeen<                                                           \
            code::SelfOf<pvl_Object_##object##_##event##_##number##_tag>::kFixedSlots>*,      \
        int32_t record) {                                                                     \
        return code::fixed_slot_seen<pvl_Object_##object##_##event##_##number##_tag>(record); \
    }                                                                                         \
    CODE_EVENT_BODY_##event static void pvl_Object_##object##_##event##_##number##_body(      \
        CODE_EVENT_PARAMS(pvl_Object_##object##_##event##_##number##_tag))

namespace code {
// A script run over a result that holds a value to release: the script's value is made apart and
// moved in, as an assignment leaves it, and the result is left as it was if the script raises.
ScriptValue& run_script_apart(ScriptRoutine routine, CInstance* self, CInstance* other, ScriptValue& result,
                              int count, ScriptValue** arguments);
}  // namespace code

// A script: pvl_Script_<name>(self, other, result, count, arguments); the body returns the value,
// made in the result when that holds nothing to release (a value released while an error unwinds
// holds nothing either, so the result stays safe to release).
#define GAME_SCRIPT(name)                                                                                \
    static ScriptValue pvl_Script_##name##_body(CODE_BODY_PARAMS, [[maybe_unused]] code::Args argument); \
    CODE_ROUTINE(pvl_Script_##name##_routine, "pvl_Script_" #name);                                      \
    ScriptValue& pvl_Script_##name(CInstance* self_, CInstance* other_, ScriptValue& result, int count,  \
                                   ScriptValue** arguments) {                                            \
        if (result.holds_reference()) [[unlikely]]                                                       \
            return code::run_script_apart(pvl_Script_##name, self_, other_, result, count, arguments);   \
        code::Frame frame(pvl_Script_##name##_routine, self_, other_);                                   \
        return *new (&result) ScriptValue(pvl_Script_##name##_body(                                      \
            frame, code::Inst(frame.self), code::Inst(frame.other), code::Args{count, arguments}));      \
    }                                                                                                    \
    static ScriptValue pvl_Script_##name##_body(CODE_BODY_PARAMS, [[maybe_unused]] code::Args argument)

// A script whose body its callers see, written in a header they include: called in place as
// script(pvl_Script_<name>_inline, arguments...), and by the entry the descriptor binds, which runs
// it over its result as GAME_SCRIPT's does, defined once by GAME_SCRIPT_ENTRY(name) in a source of
// the game. Run in place it has a self: a call with none (no routine runs) takes the entry, so that
// the body in place reads its self's variables with no test of it.
#define GAME_INLINE_SCRIPT(name)                                                                       \
    CODE_IN_PLACE ScriptValue pvl_Script_##name##_body(CODE_BODY_PARAMS, code::Args argument);         \
    inline constexpr CompiledRoutine pvl_Script_##name##_routine{                                      \
        "pvl_Script_" #name, std::source_location::current().file_name(), __LINE__};                   \
    CODE_IN_PLACE ScriptValue pvl_Script_##name##_run(CInstance* self_, CInstance* other_, int count,  \
                                                      ScriptValue** arguments) {                       \
        code::Frame frame(pvl_Script_##name##_routine, self_, other_);                                 \
        return pvl_Script_##name##_body(frame, code::Inst(frame.self), code::Inst(frame.other),        \
                                        code::Args{count, arguments});                                 \
    }                                                                                                  \
    CODE_IN_PLACE ScriptValue pvl_Script_##name##_here(CInstance* self_, CInstance* other_, int count, \
                                                       ScriptValue** arguments) {                      \
        if (self_ == nullptr) [[unlikely]] {                                                           \
            ScriptValue result(0.0);                                                                   \
            pvl_Script_##name(self_, other_, result, count, arguments);                                \
            return result;                                                                             \
        }                                                                                              \
        return pvl_Script_##name##_run(self_, other_, count, arguments);                               \
    }                                                                                                  \
    struct pvl_Script_##name##_in_place {};                                                            \
    inline constexpr pvl_Script_##name##_in_place pvl_Script_##name##_inline {};                       \
    struct pvl_Script_##name##_call {                                                                  \
        pvl_Script_##name##_call(pvl_Script_##name##_in_place,                                         \
                                 std::source_location where_ = std::source_location::current())        \
            : where(where_) {}                                                                         \
        std::source_location where;                                                                    \
    };                                                                                                 \
    template <class... A>                                                                              \
    CODE_IN_PLACE ScriptValue script(const pvl_Script_##name##_call& call, const A&... a) {            \
        return code::run_in_place<pvl_Script_##name##_here>(call.where, a...);                         \
    }                                                                                                  \
    CODE_IN_PLACE ScriptValue pvl_Script_##name##_body(CODE_BODY_PARAMS, [[maybe_unused]] code::Args argument)
#define GAME_SCRIPT_ENTRY(name)                                                                         \
    ScriptValue& pvl_Script_##name(CInstance* self_, CInstance* other_, ScriptValue& result, int count, \
                                   ScriptValue** arguments) {                                           \
        if (result.holds_reference()) [[unlikely]]                                                      \
            return code::run_script_apart(pvl_Script_##name, self_, other_, result, count, arguments);  \
        return *new (&result) ScriptValue(pvl_Script_##name##_run(self_, other_, count, arguments));    \
    }
