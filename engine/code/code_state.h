#pragma once
// Every mutable variable of the script-value and code area in one record. It is constant-initialised,
// so hook tables that other files fill while they are initialised find it ready.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/slot_map.h"
#include "engine/code/argument_conversion.h"
#include "engine/code/array_index_error.h"
#include "engine/code/asset_lookup.h"
#include "engine/code/breakpoint.h"
#include "engine/code/builtin_variable_entry.h"
#include "engine/code/bytecode_entries.h"
#include "engine/code/debugger_hook_table.h"
#include "engine/code/error_channel_flags.h"
#include "engine/code/error_report_hooks.h"
#include "engine/code/function_entry.h"
#include "engine/code/play_trace_writers.h"

class CCode;
class VMBuffer;
struct ScriptValue;
struct SharedArray;
class CInstance;
class VQObjectBase;
struct CompiledCallRecord;
struct CompiledFunction;
struct VariableNode;

// Arrays being printed on the current path: an array that holds itself after the first element of
// a row is printed again below itself, but never inside itself.
struct PrintPath {
    const SharedArray* record;
    const PrintPath* up;
};

// Variable-name registries: the dynamic list, the name tables and the local-name records.
struct VariableNameLocals {
    std::string script;
    std::vector<std::string> names;
};
struct VariableNameRegistry {
    bool tables = false;  // name tables in use (else the dynamic list)
    std::vector<char*> dynamic;
    std::vector<char*> globals;
    std::vector<char*> instances;
    SlotMap* instance_hash = nullptr;
    std::vector<VariableNameLocals> locals;
};

struct CodeState {
    // The function table of built-ins. Compiled mode: every script runs as a native routine
    // (always on in this game).
    struct FunctionTableFields {
        RFunction* entries = nullptr;
        int32_t count = 0;
        int32_t capacity = 0;
        SlotMap* names = nullptr;  // each name's first entry, keyed by the entries' own names
        bool compiled_mode = true;
    } functions;

    struct BuiltinVariableTableFields {
        RVariableRoutine table[BUILTIN_VARIABLE_MAX] = {};
        int32_t count = 0;
        SlotMap* names = nullptr;
        int32_t global_first_id = 0;
    } builtin_variables;

    // The built-in call in progress: its name (quoted by the argument getters' messages, null
    // outside a call) and the relative flag of the action built-ins.
    struct BuiltinCallFields {
        const char* name = nullptr;
        bool relative = false;
    } builtin_call;
    ArgumentNumberConversion number_conversion = nullptr;

    struct ConstantFields {
        char** names = nullptr;
        ScriptValue* values = nullptr;
        int32_t count = 0;
        AssetFindByName asset_finders[ASSET_LOOKUP_KIND_COUNT] = {};
    } constants;

    struct CodeObjectFields {
        const CompiledFunction* compiled = nullptr;
        int32_t compiled_count = 0;
        CCode* head = nullptr;
        int32_t count = 0;
        std::vector<CCode*> table;
        BytecodeEntries bytecode_entries;
    } code_objects;

    struct BytecodeFields {
        std::vector<std::unique_ptr<VMBuffer>> routines;
        std::vector<std::string> strings;
        Breakpoint breakpoints[256] = {};
        bool breakpoints_armed = false;
    } bytecode;

    struct ErrorFields {
        ErrorChannelState channel;
        ErrorReportHooks report_hooks;
        ErrorReportHandler report_handler = nullptr;
        const char* (*timeline_namer)(int32_t) = nullptr;
    } errors;

    // The ds_map describing the skeleton-animation or gesture event being dispatched; -1 otherwise.
    int32_t event_data_map = -1;
    // The script-object mode, from the game header's info flags.
    bool script_object_mode = false;
    // Set when a read through a target finds no instance.
    uint8_t no_instance = 0;
    const char* running_script_name = nullptr;
    // Filled by the read and write paths when an element index is out of range.
    ArrayIndexError array_index_error = {};
    double ds_precision = 1e-8;

    struct PlayTraceFields {
        // Set while a trace file is open.
        bool on = false;
        PlayTraceWriters writers = {};
    } play_trace;

    struct DebuggerFields {
        DebuggerHooks hooks = kDebuggerLinkOff;
        std::string pending_message;
    } debugger;

    // Visit state of the text form: records remember the stamp at which they were last printed.
    struct ValueTextFields {
        uint32_t stamp_counter = 0;
        uint32_t text_depth = 0;
        uint32_t base_stamp = 0;
        const PrintPath* print_path = nullptr;
    } value_text;

    VariableNameRegistry variable_names;

    // Where the consoles write besides standard output.
    struct ConsoleSettings {
        std::string output_file;
        std::string debug_output_file;
        // A file that could not be written is told once on standard error.
        bool output_failed = false;
        bool debug_output_failed = false;
        // A standard stream that failed (a closed pipe, a full disk) is written no more.
        bool stdout_failed = false;
        bool stderr_failed = false;
        // Closed when the program started (now on /dev/null): failed at their first write.
        bool stdout_closed = false;
        bool stderr_closed = false;
        bool print_suppressed = false;
        bool layer_mode = false;
    } consoles;

    // Freed variable-list nodes kept for reuse.
    VariableNode* free_variable_nodes = nullptr;
};
extern CodeState g_code;
