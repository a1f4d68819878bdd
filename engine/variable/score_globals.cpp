/*
 * Holds one shared copy of each counter, all zero until written.
 */
#include "engine/variable/score_globals.h"

int32_t g_Score = 0;
int32_t g_Lives = 0;
double g_Health = 0.0;
