#pragma once
// A request to run another game when this one ends, and whether this is the first run.

#include <string>

#include "engine/base/game_change_request.h"

GameChangeRequest& GameChange_Request();

// 1 during the first run, 0 afterwards.
bool is_first_run();
// The first run has ended.
void FirstRun_End();
