#pragma once
// The generated unit that ties the compiled game code to the embedded game data file.

#include <cstdint>
#include <source_location>

#include "engine/base/hot_counters.h"

class CInstance;
class InstanceRun;
class SlotLayout;
struct ScriptValue;

// A compiled routine's name, source file and first line: one record a routine, made where it is
// compiled, which each of its runs points to.
struct CompiledRoutine {
    const char* name;
    const char* file;
    int first_line;
};

// One record of the call-stack chain, linked by every compiled routine (and interpreted one) while
// it runs.
struct CompiledCallRecord {
    CompiledCallRecord* previous;
    // An interpreted routine's or a built-in's name and source line (0 its first), -1 when unknown;
    // neither is set for a compiled routine.
    const char* name;
    int line;
    // A compiled routine, and where the statement running now names a variable or calls (empty
    // until it does).
    const CompiledRoutine* routine = nullptr;
    std::source_location where{};
};

// The name of the routine running in a record.
inline const char* call_record_name(const CompiledCallRecord& record) {
    return record.routine != nullptr ? record.routine->name : record.name;
}
// The line of the routine running in a record, counted from the routine's first line (0 the
// first), -1 when unknown: a compiled routine's is the statement's when that is in the routine's
// own file.
int call_record_line(const CompiledCallRecord& record);

using EventRoutine = void (*)(CInstance* self, CInstance* other);
// A compiled event's entry for a run of one object's instances in an event pass.
using EventRunRoutine = void (*)(InstanceRun& run);
using ScriptRoutine = ScriptValue& (*)(CInstance* self, CInstance* other, ScriptValue& result,
                                       int argumentCount, ScriptValue** arguments);

// Record N serves code index N. Exactly one of the two routines is set; an event routine may
// come with its run entry.
struct CompiledFunction {
    const char* name;
    EventRoutine event;
    ScriptRoutine script;
    EventRunRoutine run = nullptr;
};

// A name the compiled code refers to; the id is resolved when the game data is loaded.
struct NameRecord {
    const char* name;
    int32_t id;
};

// A built-in function's record in the compiled game's function table, as the generated header names
// it, with the answer of one real where the built-in has one that compiled code works out in place
// (sin, cos, tan). As a number it is the record.
struct FunctionRecord {
    constexpr operator int32_t() const { return record; }

    int32_t record;
    double (*answer)(double);
};

struct GameDescriptor {
    const uint8_t* data;
    uint32_t data_length;
    int32_t global_variable_count;
    int32_t instance_variable_count;
    int32_t compiled_function_count;
    NameRecord* variable_names;                  // null-name terminated
    NameRecord* function_names;                  // null-name terminated
    const CompiledFunction* compiled_functions;  // compiled_function_count records, no terminator
    // The objects' fixed variables, those their own events name (slot_layouts_fix): a place for
    // each of object_count objects, where its layout is published, and the lists.
    SlotLayout** fixed_slot_layouts = nullptr;
    int32_t object_count = 0;
    const int32_t* fixed_slot_lists = nullptr;  // object, count, ids; ends with -1
};

// Defined by the generated unit linked into the executable.
const GameDescriptor& GameDescriptor_Get();

namespace code {
// Whether an object event's source saw its object's tag, the one with its fixed variables.
template <bool Seen>
struct FixedSlotsSeen;
}  // namespace code

// An event of an object with fixed variables, with what its self makes of a record: the local slot
// the event's code reads and writes it at, -1 when it is not one of the object's fixed variables.
// The descriptor links it only where the event's source saw the object's tag (GAME_EVENT), so an
// event compiled without the tag fails to link.
struct FixedSlotWitness {
    int32_t object;
    const char* event;
    int32_t (*slot)(const code::FixedSlotsSeen<true>*, int32_t record);
};
// Every event of each object with fixed variables; ends with object -1. Defined by the generated
// unit.
extern const FixedSlotWitness game_fixed_slot_witnesses[];

// The call-stack chain's head is g_hot.code.call_stack(), the innermost running routine's record;
// only these verbs move it.
// A routine's run begins: its record is linked in front of the head.
inline void code_push_call_record(CompiledCallRecord& record) {
    record.previous = g_hot.code.call_stack();
    g_hot.code.call_stack_ = &record;
}
// The run of the head record's routine ends: the head is the record before it again.
inline void code_pop_call_record(const CompiledCallRecord& record) {
    g_hot.code.call_stack_ = record.previous;
}
// The head is one taken before, as an unwinding past the records linked since leaves it.
inline void code_restore_call_stack(CompiledCallRecord* head) {
    g_hot.code.call_stack_ = head;
}
