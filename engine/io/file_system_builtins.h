#pragma once
// File-system built-ins of the "File.." group: file and folder tests, copies, the file search, file
// name parts, starting programs, the command line and the environment.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(file_exists);
BUILTIN_ROUTINE(file_delete);
BUILTIN_ROUTINE(file_rename);
BUILTIN_ROUTINE(file_copy);
BUILTIN_ROUTINE(directory_exists);
BUILTIN_ROUTINE(directory_create);
BUILTIN_ROUTINE(directory_destroy);
BUILTIN_ROUTINE(file_find_first);
BUILTIN_ROUTINE(file_find_next);
BUILTIN_ROUTINE(file_find_close);
BUILTIN_ROUTINE(file_attributes);
BUILTIN_ROUTINE(filename_name);
BUILTIN_ROUTINE(filename_path);
BUILTIN_ROUTINE(filename_dir);
BUILTIN_ROUTINE(filename_drive);
BUILTIN_ROUTINE(filename_ext);
BUILTIN_ROUTINE(filename_change_ext);
BUILTIN_ROUTINE(execute_program);
BUILTIN_ROUTINE(execute_shell);
BUILTIN_ROUTINE(parameter_count);
BUILTIN_ROUTINE(parameter_string);
BUILTIN_ROUTINE(environment_get_variable);

// The search list: a name is added once ("." and ".." never).
void file_find_list_clear();

struct BuiltinContext;
// Adds the file-system built-ins of the "File.." group to the function table.
void register_file_system_functions(const BuiltinContext& builtins);
