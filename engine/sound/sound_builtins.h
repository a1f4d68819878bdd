#pragma once
// The sound built-ins (legacy sound_*, cd_*, MCI_command and audio_*), registered as one group in a
// fixed order.

#include <cstdint>

#include "engine/code/script_value.h"

struct BuiltinContext;
void register_sound_functions(const BuiltinContext& builtins);
