#pragma once
// Every mutable variable of the interpreter and the compiled-code vocabulary in one record,
// constant-initialised.

#include <cstdint>
#include <vector>

#include "engine/code/game_descriptor.h"
#include "engine/interpreter/record_place.h"
#include "engine/interpreter/vm_handlers.h"
#include "engine/variable/instance_float_fields.h"

class CInstance;
struct RVariableRoutine;
struct VmActivation;

struct InterpreterState {
    // The descriptor's name tables as bind_names bound them.
    struct CompiledNameFields {
        NameRecord* variables = nullptr;
        NameRecord* functions = nullptr;
        int32_t user_count = 0;
        int32_t variable_count = 0;
        int32_t function_count = 0;
        // The built-in table's entry of each built-in record (null for user records and unknown
        // names), so that instance built-ins are read and written without the id look-up.
        std::vector<const RVariableRoutine*> builtin_entries;
        // The float field of each built-in record that names one and the slot of each user record.
        std::vector<code::detail::RecordPlace> places;
        // The answer of each function record that names a trigonometric built-in, which a call of
        // one real reaches directly (trig_builtins.h); null for the rest.
        std::vector<double (*)(float)> trig_answers;
    } names;

    // The bytecode run: the innermost activation and the nesting.
    struct BytecodeRunFields {
        VmActivation* active = nullptr;
        int depth = 0;
        uint32_t branches = 0;
        bool overflow = false;
        VmBreakpointHandler breakpoint_handler = nullptr;
        VmStepHandler step_handler = nullptr;
    } run;

    // The with-iteration's gathering: the instances of the gathering under way in visiting order,
    // and the gathering's number, which marks each instance it takes (numbers only grow).
    std::vector<CInstance*> with_collection;
    uint64_t with_gathering = 0;
    // The instance lists of ended with-blocks, kept for the next ones.
    static constexpr int kWithSpareLists = 8;
    CInstance** with_spare_lists[kWithSpareLists] = {};
    int with_spare_count = 0;
};
extern InterpreterState g_interpreter;
