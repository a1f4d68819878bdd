#pragma once
// INI built-ins: one INI file at a time, held in memory and stored into the save area on close.

#include "engine/code/function_common.h"

void ini_open_direct(const char* name);
double ini_read_real_direct(const char* section, const char* key, double defaultValue);
void ini_write_real_direct(const char* section, const char* key, double x);
// Closes the current INI without keeping its text (stores it when changed and named).
void ini_close_direct();

BUILTIN_ROUTINE(ini_open_from_string);
BUILTIN_ROUTINE(ini_open);
BUILTIN_ROUTINE(ini_close);
BUILTIN_ROUTINE(ini_read_string);
BUILTIN_ROUTINE(ini_read_real);
BUILTIN_ROUTINE(ini_write_string);
BUILTIN_ROUTINE(ini_write_real);
BUILTIN_ROUTINE(ini_key_exists);
BUILTIN_ROUTINE(ini_section_exists);
BUILTIN_ROUTINE(ini_key_delete);
BUILTIN_ROUTINE(ini_section_delete);

struct BuiltinContext;
// Adds the INI built-ins of the "File.." group to the function table.
void register_ini_functions(const BuiltinContext& builtins);
