/*
 * Binds code objects to what they run, a compiled-table entry or a bytecode routine, and runs
 * them. The constructor chooses the binding from the index and code_execute later follows it. The
 * list, the table and the compiled functions are shared through g_code.code_objects. The compiled
 * table has to be set before objects are constructed, because the constructor looks its entry up
 * just once.
 */
#include "engine/code/code_object.h"

#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/base/profile_marker.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/code_state.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"

// A null table forces the count to 0, so later lookups fail their range check instead of indexing
// null.
void Code_SetCompiledFunctions(const CompiledFunction* functions, int32_t count) {
    g_code.code_objects.compiled = functions;
    g_code.code_objects.compiled_count = functions != nullptr ? count : 0;
}

const CompiledFunction* Code_CompiledFunction(int32_t index) {
    return index >= 0 && index < g_code.code_objects.compiled_count ? &g_code.code_objects.compiled[index]
                                                                    : nullptr;
}

// A compiled entry wins over a bytecode routine of the same index; with neither, the object stays
// unbound and its name null. The name is borrowed, so the entry or routine must outlive its use.
CCode::CCode(int32_t index_, int32_t) : index(index_) {
    if (const CompiledFunction* entry = Code_CompiledFunction(index)) {
        compiled = entry;
        name = entry->name;
    } else if (VMBuffer* routine = bytecode_routine(index)) {
        code = routine;
        name = routine->name.c_str();
        locals_count = routine->locals_count;
        arguments_count = routine->arguments_count;
        start_offset = int32_t(routine->start);
    }
    if (index >= 0) {
        next = g_code.code_objects.head;
        g_code.code_objects.head = this;
        ++g_code.code_objects.count;
    }
}

CCode::~CCode() {
    if (keep_linked || index < 0) return;
    // p is the address of the link leading to the current object, so unlinking the head needs no
    // separate case.
    for (CCode** p = &g_code.code_objects.head; *p != nullptr; p = &(*p)->next)
        if (*p == this) {
            *p = next;
            --g_code.code_objects.count;
            return;
        }
}

BytecodeEntries& bytecode_entries() {
    return g_code.code_objects.bytecode_entries;
}

CCode* code_list_head() {
    return g_code.code_objects.head;
}
int32_t code_list_count() {
    return g_code.code_objects.count;
}

// A slot is added even when no object is made: with 3 slots present, code_index -1 stores null and
// answers 3.
int32_t code_table_add(int32_t code_index, int32_t flag) {
    const bool exists = g_code.functions.compiled_mode || bytecode_routine(code_index) != nullptr;
    g_code.code_objects.table.push_back(code_index != -1 && exists ? new CCode(code_index, flag) : nullptr);
    return int32_t(g_code.code_objects.table.size()) - 1;
}

CCode* code_get(int32_t table_index) {
    return table_index >= 0 && size_t(table_index) < g_code.code_objects.table.size()
               ? g_code.code_objects.table[size_t(table_index)]
               : nullptr;
}

void code_table_free() {
    for (CCode* c : g_code.code_objects.table) delete c;
    g_code.code_objects.table.clear();
}

// An entry without an event routine also gives null, which sends code_execute down its general
// path.
EventRoutine code_event_routine(const CCode* code) {
    if (code == nullptr || code->kind != 1 || code->compiled == nullptr) return nullptr;
    return code->compiled->event;
}

void code_execute_event_profiled(EventRoutine routine, int32_t code_index, CInstance* self,
                                 CInstance* other) {
    ProfileScope profile(kProfileGroupCode, code_index);
    code_run_routine(routine, self, other);
}

bool code_execute(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t) {
    // This path leaves result untouched.
    if (EventRoutine routine = code_event_routine(code)) {
        code_execute_event(routine, code->index, self, other);
        return true;
    }
    if (!g_hot.base.code_execution()) return true;
    // Comes before the null test, so running a null code object also clears the earlier error.
    code_clear_error_occurred();
    if (code == nullptr) return true;
    if (code->kind == 3) {
        if (result != nullptr) *result = code->stored_value;
        return true;
    }
    if (code->kind != 1) return true;
    ProfileScope profile(kProfileGroupCode, code->index);
    if (code->compiled == nullptr) {
        bytecode_entries().execute(code, self, other, result, 0, nullptr);
        return true;
    }
    CodeRunScope scope;
    try {
        if (code->compiled->script != nullptr) {
            // The script takes its result by reference, so local receives it when the caller
            // passed null.
            ScriptValue local;
            code->compiled->script(self, other, result != nullptr ? *result : local, 0, nullptr);
        }
    } catch (const ScriptAbort&) {
        // A nested run passes the abort on; the outermost one absorbs it and still answers true.
        if (!scope.outermost()) throw;
    }
    return true;
}

bool code_execute_report(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t flag) {
    return code_execute(code, self, other, result, flag);
}

bool code_execute_or_error_text(CCode* code, CInstance* self, CInstance* other, ScriptValue* result,
                                int32_t flag) {
    return code_execute(code, self, other, result, flag);
}

void* code_mem_alloc(size_t size) {
    return MemAlloc(size, __FILE__, __LINE__, false);
}
void* code_mem_realloc(void* block, size_t size) {
    return MemRealloc(block, size, __FILE__, __LINE__);
}
void mem_free(void* block) {
    MemFree(block);
}
