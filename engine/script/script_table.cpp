/*
 * Owns the table of scripts and runs them by index. Script_LoadChunk or Script_Add fills the
 * table, Script_Prepare links each script to a compiled function or to bytecode and then runs the
 * global initialisation codes, and Script_Run carries out a call. The table and the arguments of
 * the call in progress both live in g_script, so nested calls must save and restore the latter.
 */
#include "engine/script/script_table.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_entries.h"
#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"
#include "engine/data/chunk_reader.h"
#include "engine/script/global_init.h"
#include "engine/script/script_state.h"

const CurrentArguments& script_current_arguments() {
    return g_script.current_arguments;
}

void script_set_current_arguments(const CurrentArguments& arguments) {
    g_script.current_arguments = arguments;
}

CScript::CScript(const char* name_) : name(name_ != nullptr ? name_ : "") {}

// code_ is made by link_code and owned here; the class cannot be copied, so it is deleted once.
CScript::~CScript() {
    delete code_;
}

// Leaves its result in one of two fields, which Script_Run chooses by: compiled for a compiled
// function, code_ for bytecode.
bool CScript::link_code() {
    compiled = Code_CompiledFunction(code_index);
    if (compiled != nullptr && compiled->script != nullptr) return true;
    // A data file with bytecode: the script runs its routine in the interpreter.
    if (compiled == nullptr && bytecode_routine(code_index) != nullptr) {
        // Made once and kept, so linking again does not leak a code object.
        if (code_ == nullptr) code_ = new CCode(code_index, 0);
        return true;
    }
    return false;
}

// Destroys the scripts, so pointers from Script_Get and names from Script_GetName end here.
void Script_Reset() {
    g_script.scripts.clear();
}

bool Script_LoadChunk(ChunkReader& reader) {
    const std::vector<uint32_t> entries = reader.PointerList(reader.Start());
    if (!reader.Ok()) return false;
    // Built aside and moved in at the end, so a bad record leaves the old table in place.
    std::vector<std::unique_ptr<CScript>> scripts(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // A zero entry keeps its slot empty so that later indices do not shift: entries {a, 0, b}
        // give scripts 0 and 2, and Script_Get(1) is null.
        if (entries[i] == 0) continue;
        // A record is 8 bytes, the name first and the code index at + 4.
        if (!reader.Record(entries[i], 8)) return false;
        const std::string name = reader.Text(entries[i]);
        const int32_t code = reader.I32(entries[i] + 4);
        if (!reader.Ok()) return false;
        scripts[i] = std::make_unique<CScript>(name.c_str());
        scripts[i]->code_index = code;
    }
    g_script.scripts = std::move(scripts);
    return true;
}

int32_t Script_Add(const char* name, int32_t code_index) {
    g_script.scripts.push_back(std::make_unique<CScript>(name));
    g_script.scripts.back()->code_index = code_index;
    // The new script's index: added to a table of 5, it gets 5. A name already in use is accepted.
    return int32_t(g_script.scripts.size()) - 1;
}

int32_t Script_Count() {
    return int32_t(g_script.scripts.size());
}

CScript* Script_Get(int32_t index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && size_t(index) < g_script.scripts.size() ? g_script.scripts[size_t(index)].get()
                                                                 : nullptr;
}

bool Script_IsValid(int32_t index) {
    return Script_Get(index) != nullptr;
}

const char* Script_GetName(int32_t index) {
    const CScript* s = Script_Get(index);
    return s != nullptr ? s->name.c_str() : "<undefined>";
}

int32_t Script_FindByName(const char* name) {
    if (name == nullptr) return -1;
    // Walks from the end, so of two scripts with the same name the later one is found; empty slots
    // are skipped.
    for (size_t i = g_script.scripts.size(); i-- > 0;)
        if (g_script.scripts[i] && g_script.scripts[i]->name == name) return int32_t(i);
    return -1;
}

bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argument_count, ScriptValue* result,
                ScriptValue* arguments) {
    const CurrentArguments saved = g_script.current_arguments;
    CScript* script = Script_Get(index);
    // The two false returns here come before Restore exists, so the arguments are left as the
    // caller passed them.
    if (script == nullptr) return false;
    // Links on first use a script that Script_Prepare has not linked, such as one added
    // afterwards.
    if (script->compiled == nullptr && script->get_code() == nullptr && !script->link_code()) return false;
    // Restores the caller's arguments state and consumes the arguments, also when unwinding.
    struct Restore {
        CurrentArguments saved;
        ScriptValue* arguments;
        int32_t count;
        ~Restore() {
            for (int32_t i = 0; i < count; ++i) value_set_undefined(&arguments[i]);
            g_script.current_arguments = saved;
        }
    } restore{saved, arguments, argument_count};
    // Set only once Restore holds the caller's record: when one script calls another, the outer
    // one finds its own arguments again afterwards.
    g_script.current_arguments = CurrentArguments{arguments, argument_count};
    if (script->compiled == nullptr) {
        bytecode_entries().execute(script->get_code(), self, other, result, argument_count, arguments);
        return true;
    }
    // Compiled functions take an array of pointers to the arguments, unlike the interpreter, which
    // takes the values. Up to 16 pointers fit on the stack; a call with 17 uses the vector, which
    // lives until the call is over.
    ScriptValue* small[16];
    std::vector<ScriptValue*> large;
    ScriptValue** pointers = small;
    if (argument_count > 16) {
        large.resize(size_t(argument_count));
        pointers = large.data();
    }
    for (int32_t i = 0; i < argument_count; ++i) pointers[i] = &arguments[i];
    // Takes the result when the caller passed null, since the compiled function needs a reference.
    ScriptValue local;
    script->compiled->script(self, other, result != nullptr ? *result : local, argument_count, pointers);
    return true;
}

// Empty slots are passed over, and the first script that fails to link ends the walk with a
// report.
bool Script_Prepare() {
    for (auto& script : g_script.scripts) {
        if (script && !script->link_code()) {
            ReportError(("COMPILATION ERROR in Script: " + script->name + "\n" + error_last_text()).c_str(),
                        true);
            return false;
        }
    }
    // Runs last because a global code may call any script, and by now each one is linked.
    GlobalInit_Run();
    return true;
}

void Script_Finish() {
    Script_Reset();
}
