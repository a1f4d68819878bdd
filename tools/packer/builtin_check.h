#pragma once
// Checks the built-ins the data's lists name against those the engine has.

#include <set>
#include <string>

#include "tools/packer/game_project.h"

// The names the engine's tables give compiled code.
struct EngineBuiltins {
    std::set<std::string> functions;
    std::set<std::string> variables;
};

// Throws std::runtime_error with a line per name the engine does not have, each with the list
// file naming it. A function may also be one of the game's scripts or extension functions.
void CheckBuiltinNames(const GameProject& project, const EngineBuiltins& engine);
