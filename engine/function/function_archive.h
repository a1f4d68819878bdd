#pragma once
// Archive and CSV built-ins of the "File.." group.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(zip_unzip);
BUILTIN_ROUTINE(load_csv);
