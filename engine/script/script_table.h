#pragma once
// Scripts: the script table read from the SCPT chunk, and script calls.

#include <cstdint>
#include <string>

#include "engine/code/script_value.h"
#include "engine/script/current_arguments.h"
#include "engine/script/script_resource.h"

class ChunkReader;

// The arguments of the script call in progress; a call sets its own and puts the caller's back.
const CurrentArguments& script_current_arguments();
void script_set_current_arguments(const CurrentArguments& arguments);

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
