#include "engine/base/game_change.h"

#include "engine/base/base_state.h"

GameChangeRequest& GameChange_Request() {
    return g_base.game_change.request;
}

bool is_first_run() {
    return g_base.game_change.first_run;
}

void FirstRun_End() {
    g_base.game_change.first_run = false;
}
