#pragma once
// The platform group of built-ins: URL opening, facts about the system, pause and focus, pointer
// devices, virtual keys, digests of texts and files, and the per-frame platform tick. The group
// also carries the achievement built-ins and the stubs of services this platform lacks.

#include "engine/code/builtin_registrar.h"

// Per frame after the input latch: platform hook (none), achievement tick, pause notice.
void platform_services_tick();
void platform_services_shutdown();

// Runs the registration-time set-up and adds the whole group in order.
void register_platform_functions(const BuiltinContext& builtins);
