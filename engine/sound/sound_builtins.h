#pragma once
// The sound built-ins (legacy sound_*, cd_*, MCI_command and audio_*), registered as one group in a
// fixed order.

#include <cstdint>

#include "engine/code/script_value.h"

// Receives one registration: name, routine, argument count and flag, in registration order.
using SoundBuiltinRegistrar = void (*)(const char* name, TRoutine routine, int32_t argumentCount,
                                       uint8_t flag);

void register_sound_functions(SoundBuiltinRegistrar add);
