/*
 * Starts both flags off and gives each hook a callable default.
 */
#include "engine/io/play_hooks.h"

bool g_playHarnessOn = false;
bool g_playScriptOn = false;

PlayHarnessHooks g_playHarnessHooks = {[] {}, [] {}, []() -> uint64_t { return 0; }, [] { return false; }};
