#pragma once
// Code objects: every piece of script code the engine runs (event handlers, creation codes,
// scripts, time-line moments). In compiled mode a code object points at its native routine in the
// compiled-function table; code_execute is the one entry that runs it.

#include <cstdint>
#include <string>

#include "engine/base/hot_counters.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"

class VMBuffer;
class VQObjectBase;
struct BytecodeEntries;

class CCode {
public:
    // Linked at the head of the global code list when index is 0 or more.
    CCode(int32_t index, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* next = nullptr;
    int32_t kind = 1;  // 1 ordinary code, 3 constant (its stored value is the result)
    std::string text;
    ScriptValue stored_value = ScriptValue(0.0);
    VMBuffer* code = nullptr;
    VMBuffer* debug_info = nullptr;
    const char* name = nullptr;
    int32_t index = -1;
    const CompiledFunction* compiled = nullptr;
    bool keep_linked = false;
    int32_t start_offset = 0;
    int32_t locals_count = 0;
    int32_t arguments_count = 0;
};

// The compiled-function table (code index order) the code objects bind to.
void Code_SetCompiledFunctions(const CompiledFunction* functions, int32_t count);
const CompiledFunction* Code_CompiledFunction(int32_t index);

CCode* code_list_head();
int32_t code_list_count();

// Code table of creation codes.
int32_t code_table_add(int32_t code_index, int32_t flag);
CCode* code_get(int32_t table_index);
void code_table_free();

// Runs a code object with self and other; always answers true (a failure is seen through the
// error channel). A fatal error inside the run unwinds it here.
bool code_execute(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t flag);
bool code_execute_report(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t flag);
bool code_execute_or_error_text(CCode* code, CInstance* self, CInstance* other, ScriptValue* result,
                                int32_t flag);

// The compiled event routine that is all code_execute runs of the code object (ordinary code bound
// to a compiled event), or null. Found once, it is run for many instances by code_execute_event.
EventRoutine code_event_routine(const CCode* code);

// The interpreter's entries (BytecodeEntries), which it sets before start-up.
BytecodeEntries& bytecode_entries();

// Memory-manager calls of compiled routines for their text buffers.
void* code_mem_alloc(size_t size);
void* code_mem_realloc(void* block, size_t size);
void mem_free(void* block);

// Counts a code run in progress for the life of the scope; at the outermost run a fatal error's
// unwinding stops and the call-stack head is restored.
class CodeRunScope {
public:
    CodeRunScope() : saved_head_(g_hot.code.call_stack()), outermost_(g_hot.code.code_run_depth() == 0) {
        ++g_hot.code.code_run_depth_;
    }
    ~CodeRunScope() {
        --g_hot.code.code_run_depth_;
        code_restore_call_stack(saved_head_);
    }
    CodeRunScope(const CodeRunScope&) = delete;
    CodeRunScope& operator=(const CodeRunScope&) = delete;
    bool outermost() const { return outermost_; }
    // One routine run inside the scope, as code_run_routine runs it in a scope of its own; the
    // call-stack head is back where the scope found it afterwards, so runs can follow each other.
    void run(EventRoutine routine, CInstance* self, CInstance* other) {
        try {
            routine(self, other);
        } catch (const ScriptAbort&) {
            if (!outermost_) throw;
        }
        code_restore_call_stack(saved_head_);
    }

private:
    CompiledCallRecord* saved_head_;
    bool outermost_;
};

// The routine's run in its code-run scope: a fatal error unwinds to the outermost run.
inline void code_run_routine(EventRoutine routine, CInstance* self, CInstance* other) {
    CodeRunScope scope;
    scope.run(routine, self, other);
}

// The run of code_execute_event inside its profiler marker, for a profiled frame.
void code_execute_event_profiled(EventRoutine routine, int32_t code_index, CInstance* self, CInstance* other);

// code_execute of a code object whose code_event_routine is routine and whose index is code_index.
// Outside a profiled frame no marker is opened, so the run keeps nothing of it.
inline void code_execute_event(EventRoutine routine, int32_t code_index, CInstance* self, CInstance* other) {
    if (!g_hot.base.code_execution()) return;
    code_clear_error_occurred();
    if (g_hot.base.profiled_frame()) [[unlikely]] {
        code_execute_event_profiled(routine, code_index, self, other);
        return;
    }
    code_run_routine(routine, self, other);
}
