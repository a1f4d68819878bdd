#include "engine/timeline/timeline_state.h"

constinit TimelineState g_timeline;
