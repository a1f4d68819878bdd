// The real program, drawn offscreen through the play harness: from the title menu a scripted player
// picks each mode and each ship, and the run begins in its first room with the run's globals.

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

struct ScriptedRun {
    const char* name;
    // Keys tapped from the title (after the intro is skipped) and from ship select.
    std::vector<std::string> title, select;
    const char* room;
    const char* ship;
    const char* mode;
    const char* threat;  // "" where the in-game controller derives it
};

constexpr const char* kWatched[] = {"shipselect",   "QZMode",  "threatlevel",
                                    "lives_stored", "coinrun", "creds2"};

std::string Trace(const ScriptedRun& run) {
    harness::RunOptions options;
    options.drawn = true;
    options.ownProgramFolder = true;
    options.steps = 490;
    options.saveFiles = {{game_runs::kUnlockFile, game_runs::EverythingUnlocked()},
                         {game_runs::kConfigFile, game_runs::kSmallWindow}};
    // The intro skipped by SHOT, the title's keys, then ship select once its wipe and delay are over.
    options.script = "5 press z\n15 release z\n";
    game_runs::Taps(run.title, 30, &options.script);
    game_runs::Taps(run.select, 260, &options.script);
    // Every step from ship select on, since a run may stop soon after its first room begins.
    for (int step = 260; step <= 490; ++step)
        for (const char* global : kWatched)
            options.script += std::to_string(step) + " watch global." + global + "\n";
    return harness::Run(options).trace;
}

// The last value the trace shows for a watched expression.
std::string LastWatched(const std::string& trace, const std::string& expression) {
    std::istringstream in(trace);
    std::string line, value = "(not watched)";
    const std::string tag = " " + expression + " ";
    while (std::getline(in, line)) {
        const size_t at = line.find(tag);
        if (line.rfind("watch ", 0) == 0 && at != std::string::npos) value = line.substr(at + tag.size());
    }
    return value;
}

// The last value the trace shows for a watched global.
std::string LastValue(const std::string& trace, const std::string& global) {
    return LastWatched(trace, "global." + global);
}

TEST(FrontendRun, EachModeAndShipStartsItsRunInItsFirstRoom) {
    const ScriptedRun runs[] = {
        // Makoto, standard, the tutorial.
        {"start", {"z"}, {"z", "z", "z"}, "rm_tutorial", "1", "0", ""},
        // Karin, standard, no tutorial.
        {"start",
         {"z"},
         {"vk_right", "vk_right", "vk_right", "z", "z", "vk_down", "z"},
         "rm_stage1",
         "4",
         "0",
         ""},
        // Arashi, expert, the second stage.
        {"stage select",
         {"vk_right", "z"},
         {"vk_right", "vk_right", "z", "vk_right", "z", "vk_down", "z"},
         "rm_stage2",
         "3",
         "1",
         ""},
        // Axel in the boss rush.
        {"boss rush", {"vk_right", "vk_right", "z"}, {"vk_right", "z"}, "rm_bossrush", "2", "0", ""},
        // Amelia in the EX boss rush.
        {"ex boss rush",
         {"vk_right", "vk_right", "vk_right", "z"},
         {"vk_right", "vk_right", "vk_right", "vk_right", "z"},
         "rm_bossrushEX",
         "5",
         "3",
         "3"},
    };
    std::vector<std::future<std::string>> traces;
    for (const ScriptedRun& run : runs) traces.push_back(std::async(std::launch::async, Trace, run));
    for (size_t k = 0; k < traces.size(); ++k) {
        const ScriptedRun& run = runs[k];
        const std::string trace = traces[k].get();
        SCOPED_TRACE(std::string(run.name) + " into " + run.room);
        bool reached = false;
        std::istringstream in(trace);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("room ", 0) == 0 && line.substr(line.rfind(' ') + 1) == run.room) reached = true;
        EXPECT_TRUE(reached) << trace;
        EXPECT_EQ(LastValue(trace, "shipselect"), run.ship);
        EXPECT_EQ(LastValue(trace, "QZMode"), run.mode);
        if (*run.threat != '\0') {
            EXPECT_EQ(LastValue(trace, "threatlevel"), run.threat);
        }
        EXPECT_EQ(LastValue(trace, "lives_stored"), "3");
        EXPECT_EQ(LastValue(trace, "coinrun"), "0");
        EXPECT_EQ(LastValue(trace, "creds2"), "2");
    }
}

// The options' CONTROL SETTINGS page opened from the title and its DEFINE KEYBOARD entry taken,
// then eight keys tapped 0.87 s apart, each held `held` seconds (0: pressed and let go within one
// step), at a frame rate of `fps`: each key ends on its action, in order, at a slow rate as at the
// full one.
TEST(FrontendRun, RebindingTakesEachTapForItsActionAtAnyFrameRate) {
    struct Case {
        int fps;
        double held;
    };
    const Case cases[] = {{20, 0.1}, {36, 0.1}, {60, 0.1}, {20, 0}};
    const char* keys[8] = {"w", "s", "a", "d", "j", "k", "l", "p"};
    const char* actions[8] = {"up", "down", "left", "right", "button1", "button2", "button3", "button4"};
    const auto trace = [&](const Case& c) {
        harness::RunOptions options;
        options.extraArguments = {"-fps", std::to_string(c.fps)};
        options.script = "5 press z\n15 release z\n";
        const int opened = game_runs::Taps({"vk_down", "z", "z"}, 30, &options.script);
        options.script += std::to_string(opened) + " press z\n" + std::to_string(opened + 3) + " release z\n";
        int step = opened;
        for (int k = 0; k < 8; ++k) {
            const char* key = keys[k];
            step = opened + int(std::lround(0.87 * c.fps * (k + 1)));
            const int release = step + int(std::lround(c.held * c.fps));
            options.script += std::to_string(step) + " press " + key + "\n" + std::to_string(release) +
                              " release " + key + "\n";
        }
        options.steps = step + c.fps;
        for (const char* action : actions)
            options.script += std::to_string(options.steps) + " watch global.keycode_" + action + "\n";
        options.script += std::to_string(opened + 2) + " watch obj_ctrl_rebind.mode\n";
        options.script += std::to_string(options.steps) + " watch obj_ctrl_rebind.mode\n";
        return harness::Run(options).trace;
    };
    std::vector<std::future<std::string>> traces;
    for (const Case& c : cases) traces.push_back(std::async(std::launch::async, trace, c));
    for (size_t k = 0; k < traces.size(); ++k) {
        SCOPED_TRACE(std::to_string(cases[k].fps) + " frames a second, taps held " +
                     std::to_string(cases[k].held) + " s");
        const std::string text = traces[k].get();
        EXPECT_NE(text.find(" obj_ctrl_rebind.mode 1\n"), std::string::npos) << "no rebinding box\n" << text;
        for (int a = 0; a < 8; ++a)
            EXPECT_EQ(LastValue(text, std::string("keycode_") + actions[a]),
                      std::to_string(int(keys[a][0]) - 32))
                << actions[a];
        // The box has closed: the watch finds no instance.
        EXPECT_EQ(LastWatched(text, "obj_ctrl_rebind.mode"), "undefined");
    }
}

}  // namespace
