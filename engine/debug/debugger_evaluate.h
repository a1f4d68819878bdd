#pragma once
// Code the debugger compiles for watches and breakpoint conditions. A code record carries the
// bytecode with the places to patch: variable and function references by name (patched with this
// game's ids), its own string table and the instructions that push those strings. The patched code
// must pass the same validator as the game data's code before the interpreter runs it, as a run of
// its own with the interpreter's nesting and stack limits; its errors are silent and end nothing
// but the evaluation.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/code/script_value.h"

class DebugRequest;

struct DebugCodeRecord {
    struct Reference {
        std::string name;
        std::vector<uint32_t> offsets;  // of the instruction whose operand word is patched
    };
    std::string name;
    std::vector<uint8_t> code;
    std::vector<Reference> variables;
    std::vector<Reference> functions;
    std::vector<std::string> strings;
    // Offsets of operand words holding an index into `strings`; the word before becomes the push.
    std::vector<uint32_t> string_pushes;
};

// The answer of an evaluation that was refused or failed.
constexpr const char* kDebugUnableToEvaluate = "Unable to evaluate";

// Reads one record; false (the request marked malformed) when its lengths and counts do not fit.
bool debug_read_code_record(DebugRequest& request, DebugCodeRecord* record);

// Runs the record: with the innermost running activation's self, other and locals, or a blank
// instance and no locals when nothing runs. True with its value; false with the text "Unable to
// evaluate" when the code was refused or its run failed.
bool debug_evaluate_code(const DebugCodeRecord& record, ScriptValue* result);

// True while an evaluation runs.
bool debug_evaluating();
// Frees the blank instance evaluations without a running activation use.
void debug_evaluate_reset();
