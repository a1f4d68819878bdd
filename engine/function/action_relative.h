#pragma once
// The action library's relative flag (set by action_set_relative, read as argument_relative).

extern bool g_actionRelative;
