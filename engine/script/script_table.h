#pragma once
// Scripts: the script resource, the script table read from the SCPT chunk, and script calls.

#include <cstdint>
#include <string>

#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"
#include "engine/script/script_state.h"

class CCode;
class ChunkReader;

class CScript {
public:
    explicit CScript(const char* name);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Compiled mode: binds the compiled-function table entry of the code index (false when the
    // table has no such entry).
    bool link_code();
    CCode* get_code() const { return code_; }
    const char* get_text() const { return text_.c_str(); }

    std::string name;
    int32_t code_index = 0;
    const CompiledFunction* compiled = nullptr;

private:
    CCode* code_ = nullptr;
    std::string text_;
};

// The arguments of the script call in progress are g_script.current_arguments.

void Script_Reset();
// Fills the table from the SCPT chunk: a pointer list of records {name text, code index}. A chunk
// whose records cannot be read is refused (false, the reader failed, the table unchanged).
bool Script_LoadChunk(ChunkReader& reader);
// Adds a script at the next index (game code and tests without a data file).
int32_t Script_Add(const char* name, int32_t code_index);

int32_t Script_Count();
bool Script_IsValid(int32_t index);
// The name, or "<undefined>".
const char* Script_GetName(int32_t index);
// Searches from the last slot down: the last of equal names wins. -1 when absent.
int32_t Script_FindByName(const char* name);
CScript* Script_Get(int32_t index);

// Calls a script; false for an index without a script. The arguments are consumed (left
// undefined).
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argument_count, ScriptValue* result,
                ScriptValue* arguments);
// Binds every script; a script that cannot be bound stops with "COMPILATION ERROR in Script: ...".
bool Script_Prepare();
void Script_Finish();
