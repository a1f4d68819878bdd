/*
 * Binds the compiled game code's variable and function records to the engine's registries at load,
 * and carries out the accesses and calls that the header's inline paths cannot finish in place.
 * bind_names fills g_interpreter.names, and the rest looks records up there by number, so it has
 * to run before any routine does. A Var read or write that arrives here tries the variable's slot,
 * a built-in's routines or the general access by id, depending on its mode. Calls and with-blocks
 * take self and other from the current Frame and store their source place in it first, so that
 * error reports name the right statement.
 */
#include "engine/interpreter/compiled_code.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_entry.h"
#include "engine/code/function_table.h"
#include "engine/code/trig_builtins.h"
#include "engine/code/value_compare.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_names.h"
#include "engine/interpreter/calls.h"
#include "engine/interpreter/interpreter_counters.h"
#include "engine/interpreter/interpreter_state.h"
#include "engine/object/slot_layout.h"
#include "engine/script/script_table.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"

namespace code {

namespace {
// Args hands this out by reference for an argument that was not passed, so it has to outlive every
// call.
const ScriptValue kUndefined;
}  // namespace

namespace {
// The answer of the trigonometric built-in the function id names, if it names one.
double (*trig_answer_of(int32_t id))(float) {
    // Negative ids and script ids, which start at CALL_SCRIPT_BASE, are kept away from the
    // built-in function table.
    const RFunction* entry = id >= 0 && id < CALL_SCRIPT_BASE ? Function_Entry(id) : nullptr;
    if (entry == nullptr) return nullptr;
    const std::string_view name = entry->name;
    if (name == "sin") return trig_builtins::sin_of;
    if (name == "cos") return trig_builtins::cos_of;
    if (name == "tan") return trig_builtins::tan_of;
    return nullptr;
}
}  // namespace

// Both tables end at a record with a null name, and a null table counts as empty. Each record's id
// is written back into the caller's table, whose address is kept, so the tables must stay alive
// while the code runs.
void bind_names(NameRecord* variables, int32_t user_count, NameRecord* functions) {
    g_interpreter.names.variables = variables;
    g_interpreter.names.functions = functions;
    g_interpreter.names.user_count = user_count;
    // The loops below use these counts as the index of the record in hand, so they must start from
    // zero on a rebind.
    g_interpreter.names.variable_count = g_interpreter.names.function_count = 0;
    g_interpreter.names.builtin_entries.clear();
    g_interpreter.names.places.clear();
    // Inline accesses read the places through a raw pointer. It is withdrawn before the vector
    // refills, since growing may move its storage.
    interpreter_publish_record_places(nullptr, 0);
    // The code's user variables are read through every layout without a bound test.
    slot_layouts_cover(user_count);
    // A name the engine does not know would fail only when the code reaches it: the game does not
    // start with one.
    std::string unknown;
    const auto refuse = [&unknown](const char* kind, const char* name) {
        unknown += (unknown.empty() ? "" : ", ") + std::string(kind) + " " + name;
    };
    // The record's position decides its kind: with user_count 3, records 0 to 2 are user variables
    // and record 3 onward are looked up as built-ins.
    for (NameRecord* r = variables; r != nullptr && r->name != nullptr;
         ++r, ++g_interpreter.names.variable_count) {
        const RVariableRoutine* entry = nullptr;
        detail::RecordPlace place;
        if (g_interpreter.names.variable_count >= user_count) {
            r->id = builtin_variable_find(r->name);
            entry = builtin_variable_entry(r->id);
            place.field = builtin_float_field(r->id);
            // The loop goes on after an unknown name, so that the single load error at the end
            // lists them all.
            if (r->id < 0) refuse("variable", r->name);
        } else if (r->id >= 0) {
            place.user_slot = r->id;
        }
        // Pushed for user records too, as a null entry, so that both vectors can be indexed
        // directly by record number.
        g_interpreter.names.builtin_entries.push_back(entry);
        g_interpreter.names.places.push_back(place);
    }
    // Published only now that the vector has stopped growing and its data pointer will hold.
    interpreter_publish_record_places(g_interpreter.names.places.data(),
                                      uint32_t(g_interpreter.names.places.size()));
    g_interpreter.names.trig_answers.clear();
    for (NameRecord* r = functions; r != nullptr && r->name != nullptr;
         ++r, ++g_interpreter.names.function_count) {
        if (!Function_Find(r->name, &r->id)) refuse("function", r->name);
        // One entry for each function record, null for anything but sin, cos and tan, so that
        // call_builtin can index by record.
        g_interpreter.names.trig_answers.push_back(trig_answer_of(r->id));
    }
    if (!unknown.empty())
        load_error("The compiled code names built-ins the engine does not have: %s", unknown.c_str());
}

// A user record whose slot is 2 gives 100002, while a built-in record gives its registry id
// unchanged. A record outside the table gives -1.
int32_t variable_id(int32_t record) {
    if (record < 0 || record >= g_interpreter.names.variable_count) return -1;
    return record < g_interpreter.names.user_count
               ? VARIABLE_ID_BASE + g_interpreter.names.variables[record].id
               : g_interpreter.names.variables[record].id;
}

int32_t function_id(int32_t record) {
    return record >= 0 && record < g_interpreter.names.function_count
               ? g_interpreter.names.functions[record].id
               : -1;
}

// ---- Var ----

VQObjectBase* Var::direct_owner() const {
    // Array elements and built-ins have no whole slot of their own, so they are turned away here
    // and take the general paths.
    if (index_ != ARRAY_INDEX_NONE || record_ < 0 || record_ >= g_interpreter.names.user_count)
        return nullptr;
    if (mode_ == kInstance) return instance_;
    if (mode_ == kGlobal) return g_hot.code.global_object();
    return nullptr;
}

ScriptValue* Var::direct() const {
    VQObjectBase* owner = direct_owner();
    return owner != nullptr ? owner->get_slot(g_interpreter.names.variables[record_].id) : nullptr;
}

namespace {
// User variable ids start far above this range and -1 lies below it, so neither passes as a
// built-in.
bool is_builtin_id(int32_t id) {
    return id >= 0 && id < 10000;
}

// Built-in variables reached through the global object: the global ones through their routines,
// the per-instance ones not at all.
bool builtin_global_reachable(int32_t id) {
    return id >= builtin_global_first_id();
}

void report_refused_set(int32_t id) {
    runtime_error("Pop :: Execution Error - Variable set failed %s - read only variable?",
                  builtin_variable_name(id));
}
}  // namespace

// The record is tested against both ends of the built-in part before indexing. The entry found may
// itself be null, and callers then go on by id.
const RVariableRoutine* Var::builtin_entry() const {
    return mode_ == kInstance && record_ >= g_interpreter.names.user_count &&
                   record_ < g_interpreter.names.variable_count
               ? g_interpreter.names.builtin_entries[size_t(record_)]
               : nullptr;
}

// Tries the cheapest source first: a float field, then a slot that already exists, then the
// general read. A real is rebuilt with real_like, while other kinds are copied whole.
ScriptValue Var::get_out_of_line() const {
    if (const InstanceFloatField field = float_field()) return ScriptValue(field.get(*instance_));
    if (const ScriptValue* slot = held_user_slot()) {
        if (slot->kind_of() == VALUE_REAL) return value_arithmetic::real_like(*slot, slot->real);
        return *slot;
    }
    return get_variable();
}

ScriptValue Var::get_variable() const {
    // read_slot can give null, in which case the read goes on to the general access by id.
    if (VQObjectBase* owner = direct_owner())
        if (const ScriptValue* slot = owner->read_slot(g_interpreter.names.variables[record_].id))
            return *slot;
    ScriptValue result;
    if (const RVariableRoutine* entry = builtin_entry()) {
        // An entry without a getter leaves the result as it was default-made.
        if (entry->getter != nullptr) entry->getter(instance_, index_, &result);
        return result;
    }
    const int32_t id = variable_id(record_);
    switch (mode_) {
        case kInstance:
            variable_get(instance_, id, index_, &result);
            break;
        case kGlobal:
            if (!is_builtin_id(id))
                global_variable_get(id, index_, &result);
            else if (builtin_global_reachable(id))
                variable_get(nullptr, id, index_, &result);
            break;
        case kTarget:
            variable_get_on_target(target_, id, index_, &result);
            break;
    }
    return result;
}

void Var::set_variable(const ScriptValue& value) const {
    here();
    ScriptValue copy(value);
    if (const RVariableRoutine* entry = builtin_entry()) {
        // The settable test comes first, so a read-only variable's setter is not called. A setter
        // that returns false is reported in the same way.
        if (!entry->settable || !entry->setter(instance_, index_, &copy))
            report_refused_set(variable_id(record_));
        return;
    }
    const int32_t id = variable_id(record_);
    // Tested before direct(), which would also give a slot for a whole global variable: global
    // writes go through global_variable_set instead.
    if (mode_ == kGlobal) {
        if (!is_builtin_id(id))
            global_variable_set(id, index_, &copy);
        else if (builtin_global_reachable(id) && !variable_set(nullptr, id, index_, &copy))
            report_refused_set(id);
    } else if (ScriptValue* slot = direct()) {
        *slot = copy;
    } else if (mode_ == kInstance) {
        if (!variable_set(instance_, id, index_, &copy) && is_builtin_id(id)) report_refused_set(id);
    } else {
        // For a target, a read-only built-in is refused before any instance is touched.
        const RVariableRoutine* entry = is_builtin_id(id) ? builtin_variable_entry(id) : nullptr;
        if (entry != nullptr && !entry->settable)
            report_refused_set(id);
        else
            variable_set_on_target(target_, id, index_, &copy);
    }
}

double Var::real_of_variable() const {
    ScriptValue v = get();
    return value_to_real(&v);
}

void Var::add_to_variable(const ScriptValue& value) {
    here();
    // direct() also answers for the global object, so the mode test keeps the in-place addition to
    // instance variables. Globals are read, added to and written back through set().
    if (ScriptValue* slot = direct(); slot != nullptr && mode_ == kInstance) {
        *slot += value;
    } else {
        ScriptValue v = get();
        v += value;
        set(v);
    }
}

// value.get() makes a ScriptValue, which selects the operator taking a value. Passing the Var
// itself would select the overload that calls this method and recurse. The three methods below
// rely on the same choice.
void Var::add_value_of(const Var& value) {
    here();
    *this += value.get();
}

void Var::subtract_value_of(const Var& value) {
    here();
    *this -= value.get();
}

void Var::multiply_by_value_of(const Var& value) {
    here();
    *this *= value.get();
}

void Var::divide_by_value_of(const Var& value) {
    here();
    *this /= value.get();
}

// Works on a copy and writes it back through set(), so an operator that throws leaves the variable
// unchanged. Multiplication and division do the same.
void Var::subtract_from_variable(const ScriptValue& value) {
    here();
    ScriptValue v = get();
    v -= value;
    set(v);
}

void Var::multiply_variable(const ScriptValue& value) {
    here();
    ScriptValue v = get();
    v *= value;
    set(v);
}

void Var::divide_variable(const ScriptValue& value) {
    here();
    ScriptValue v = get();
    v /= value;
    set(v);
}

// ---- targets, calls, arguments ----

Target on(int32_t target, std::source_location where) {
    if (Frame* f = Frame::current()) f->at(where);
    return Target(target);
}

Target on(const ScriptValue& target, std::source_location where) {
    ScriptValue t(target);
    return on(value_to_int32(&t), where);
}

// Without a running routine, self and other are passed as null. A negative record turns into a
// huge unsigned number, fails the size test of the shortcut and reaches the general call with
// function id -1.
ScriptValue call_builtin(const Fn& fn, int32_t count, ScriptValue** arguments) {
    Frame* frame = Frame::current();
    if (frame != nullptr) frame->at(fn.where);
    // A trigonometric built-in of one real (or bool) gives its answer directly, as its routine
    // works it out, outside a profiled frame (which marks each built-in's call).
    if (count == 1 && !g_hot.base.profiled_frame() &&
        uint32_t(fn.record) < g_interpreter.names.trig_answers.size())
        if (double (*const answer)(float) = g_interpreter.names.trig_answers[size_t(fn.record)];
            answer != nullptr && value_compares_as_real(*arguments[0]))
            return ScriptValue(answer(trig_builtins::argument(arguments[0]->real)));
    ScriptValue result;
    call_function_by_number(frame != nullptr ? frame->self : nullptr,
                            frame != nullptr ? frame->other : nullptr, result, count, function_id(fn.record),
                            arguments);
    return result;
}

ScriptValue call_values(const Fn& fn, int32_t count, ScriptValue* values) {
    // The extra element keeps the array non-empty, so a count of zero or less still passes a valid
    // pointer.
    std::vector<ScriptValue*> pointers(size_t(count > 0 ? count : 0) + 1);
    for (int32_t i = 0; i < count; ++i) pointers[size_t(i)] = &values[i];
    return call_builtin(fn, count, pointers.data());
}

ScriptValue run_script_index(const ScriptAt& at, int32_t count, ScriptValue* arguments) {
    Frame* frame = Frame::current();
    if (frame != nullptr) frame->at(at.where);
    // Starts as real 0, which is what the caller gets when no script runs.
    ScriptValue result(0.0);
    Script_Run(at.index, frame != nullptr ? frame->self : nullptr, frame != nullptr ? frame->other : nullptr,
               count, &result, arguments);
    return result;
}

const ScriptValue& Args::operator[](const VarAt& at) const {
    Frame::at_current(at.where);
    const int32_t i = at.record;
    // A null pointer within the count is treated like an argument past it. The reference otherwise
    // points at the caller's own value, not at a copy.
    return i >= 0 && i < count && values[i] != nullptr ? *values[i] : kUndefined;
}

int compare(const ScriptValue& a, const ScriptValue& b) {
    return value_compare(&a, &b, g_hot.code.comparison_epsilon());
}

// get() stores the variable's place in the frame, so an error raised by the comparison is reported
// there.
int compare(Var a, const ScriptValue& b) {
    return compare(a.get(), b);
}

int compare(Var a, double b) {
    return compare(a.get(), ScriptValue(b));
}

int compare(const ScriptValue& a, double b) {
    return compare(a, ScriptValue(b));
}

// ---- with ----

WithBlock::WithBlock(int32_t target, std::source_location where) : frame_(Frame::current()), it_{} {
    // With no routine running there is no self to redirect: the count of 0 makes next() end the
    // loop at once, and the destructor skips with_end.
    if (frame_ == nullptr) {
        count_ = 0;
        return;
    }
    frame_->at(where);
    // with_begin gets the addresses of the frame's own self and other, so calls made from the loop
    // body see the instance being visited.
    count_ = with_begin(&it_, &frame_->self, &frame_->other, target);
}

WithBlock::WithBlock(const ScriptValue& target, std::source_location where)
    : frame_(Frame::current()), it_{} {
    ScriptValue t(target);
    const int32_t n = value_to_int32(&t);
    if (frame_ == nullptr) {
        count_ = 0;
        return;
    }
    frame_->at(where);
    count_ = with_begin(&it_, &frame_->self, &frame_->other, n);
}

WithBlock::~WithBlock() {
    // Being in the destructor, this also runs when the body leaves by break, return or an
    // exception. A count of zero still needs with_end, and a negative one skips it.
    if (frame_ != nullptr && count_ >= 0) with_end(&it_, &frame_->self, &frame_->other);
}

bool WithBlock::next() {
    // The first call does not advance, because with_begin has already set up the first instance.
    // With a count of 3 it returns true untouched, and from then on with_next alone decides.
    if (!started_) {
        started_ = true;
        return count_ > 0;
    }
    return with_next(&it_, &frame_->self);
}

ScriptValue& run_script_apart(ScriptRoutine routine, CInstance* self, CInstance* other, ScriptValue& result,
                              int count, ScriptValue** arguments) {
    // A GAME_SCRIPT routine comes here when its result holds a reference, and is then called
    // again. This real holds none, so the second call runs the body instead of coming back.
    ScriptValue made(0.0);
    routine(self, other, made, count, arguments);
    // Reached only if the routine did not throw, so a failed script leaves the caller's result
    // intact.
    result = std::move(made);
    return result;
}

// The body is a plain function pointer, so these two loops are shared by every event kind that
// calls its body. Only a run that counts alarms needs the taking that does so.
void run_event_calling(InstanceRun& run, void (*body)(Frame&, Inst, Inst), const CompiledRoutine& routine) {
    if (run.counts_alarm())
        run_event_loop<InstanceRun::AlarmTaking>(run, body, routine);
    else
        run_event_loop(run, body, routine);
}

}  // namespace code
