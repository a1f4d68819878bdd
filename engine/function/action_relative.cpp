#include "engine/function/action_relative.h"

// Shared by all actions, and absolute until a script changes it.
bool g_actionRelative = false;
