#pragma once
// Built-ins of services this platform does not have (mobile achievements and social networks,
// advertising, clickable areas, ratings, cloud saves, analytics, phone and Windows 8 tiles, local
// push notifications, console platforms, full-screen video): each checks its arguments, does
// nothing, and gives a fixed result; some write one line to the debug console.

#include "engine/code/builtin_registrar.h"

// The platform-group names, in registration order.
void register_missing_service_functions(const BuiltinContext& builtins);
// Local push notifications, registered just before the platform group.
void register_push_functions(const BuiltinContext& builtins);
// Windows 8 tiles, bars, sharing, charms and search, registered after the platform group.
void register_win8_functions(const BuiltinContext& builtins);
