/*
 * Defines the one g_currentEvent object, which has static storage duration.
 */
#include "engine/run/current_event.h"

CurrentEvent g_currentEvent;
