#pragma once
// The play-script lines that set up a run as ship select leaves it, then enter the first room:
// harness runs of the game start their play in a stage without going through the front end.

#include <string>

namespace game_runs {

struct RunStart {
    int ship = 1;
    int lives = 99;
    long long score = 0;
    int coins = 0;
};

inline std::string RunStartScript(const RunStart& run, const char* room = "rm_stage1") {
    const std::string values[][2] = {
        {"shipselect", std::to_string(run.ship)},
        {"lives_stored", std::to_string(run.lives)},
        {"bombs_stored", "3"},
        {"poweruplevel_stored", "1"},
        {"medallevel_stored", "1"},
        {"score_stored", std::to_string(run.score)},
        {"wasmedalrank_stored", "0"},
        {"stageselect", "0"},
        {"threatlevel", "1"},
        {"QZMode", "0"},
        {"coinrun", std::to_string(run.coins)},
        {"rank", "0"},
        {"creds2", "2"},
        {"deathcount", "0"},
        {"deathcount2", "0"},
        {"init_bombs", "2"},
        {"max_bombs", "5"},
    };
    std::string script;
    for (const auto& [name, value] : values) script += "1 set global." + name + " " + value + "\n";
    return script + "1 room " + room + "\n";
}

}  // namespace game_runs
