#include "engine/base/game_change.h"

namespace {

GameChangeRequest g_request;
bool g_firstRun = true;

}  // namespace

GameChangeRequest& GameChange_Request() {
    return g_request;
}

bool FirstRun() {
    return g_firstRun;
}

void FirstRun_End() {
    g_firstRun = false;
}
