#pragma once
// A request to run another game when this one ends, and whether this is the first run.

#include <string>

struct GameChangeRequest {
    bool pending = false;
    std::string path;
    std::string exit_text;
    std::string save_prefix;
};
GameChangeRequest& GameChange_Request();

// 1 during the first run, 0 afterwards.
bool FirstRun();
// The first run has ended.
void FirstRun_End();
