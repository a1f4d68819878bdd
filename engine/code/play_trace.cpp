#include "engine/code/play_trace.h"

bool g_playTraceOn = false;

PlayTraceWriters g_playTraceWriters = {};
