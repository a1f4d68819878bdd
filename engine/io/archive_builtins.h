#pragma once
// Archive and CSV built-ins of the "File.." group.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(zip_unzip);
BUILTIN_ROUTINE(load_csv);

struct BuiltinContext;
// Adds the archive and CSV built-ins of the "File.." group to the function table.
void register_archive_functions(const BuiltinContext& builtins);
