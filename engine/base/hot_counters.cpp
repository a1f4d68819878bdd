#include "engine/base/hot_counters.h"

HotCounters g_hot;
