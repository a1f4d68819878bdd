/*
 * Gives the score its storage, zero from program load.
 */
#include "engine/run/game_score.h"

int32_t g_score = 0;
