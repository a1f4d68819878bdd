#include "engine/code/current_event.h"

CurrentEvent g_currentEvent;
int32_t g_eventDataMap = -1;
