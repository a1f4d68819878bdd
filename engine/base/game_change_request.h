#pragma once

#include <string>

struct GameChangeRequest {
    bool pending = false;
    std::string path;
    std::string exit_text;
    std::string save_prefix;
};
