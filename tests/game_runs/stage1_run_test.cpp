// Stage 1 played from boot through the play harness, headless: the controller's first camera change,
// its first wave and its boss, where the trace shows them.
//

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

std::vector<std::string> TraceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The created instances of an object: step, x, y.
struct Made {
    long long step;
    double x, y;
};
std::vector<Made> Created(const std::vector<std::string>& lines, const std::string& object) {
    std::vector<Made> out;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string what, name;
        long long step = 0, id = 0;
        double x = 0, y = 0;
        if (in >> what >> step >> name >> id >> x >> y && what == "create" && name == object)
            out.push_back({step, x, y});
    }
    return out;
}

double WatchedReal(const std::vector<std::string>& lines, long long step, const std::string& expression) {
    const std::string prefix = "watch " + std::to_string(step) + " " + expression + " ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
    ADD_FAILURE() << "no watch of " << expression << " at step " << step;
    return 0;
}

TEST(Stage1Run, TheControllerScrollsSendsItsFirstWaveAndItsBoss) {
    // From boot with the first ship; the clock's value N is reached N steps into the room.
    const game_runs::RunScript start = game_runs::StartRun({.lives = 99});
    const auto step = [&](long long n) { return std::to_string(start.at(n)); };
    harness::RunOptions options;
    options.script = start.script + step(20) + " press z\n" + step(269) + " watch global.yview\n" +
                     step(270) + " watch obj_ctrl_st1.stage_time\n" + step(6459) + " watch global.yview\n" +
                     step(6460) + " watch obj_ctrl_st1.stage_time\n";
    options.steps = start.at(6470);
    // The game's debug messages go to the output file.
    const std::filesystem::path debug =
        std::filesystem::temp_directory_path() / ("stage1_run_" + std::to_string(::getpid()) + ".txt");
    options.extraArguments = {"-output", debug.string()};
    const harness::RunResult run = harness::Run(options);
    const std::string messages = harness::ReadWholeFile(debug);
    std::filesystem::remove(debug);
    const std::vector<std::string> lines = TraceLines(run.trace);
    EXPECT_NE(run.trace.find("room " + std::to_string(start.begins) + " rm_stage1\n"), std::string::npos)
        << run.trace;
    EXPECT_NE(messages.find("scr_camera_spd(0,-0.10) called by obj_ctrl_st1\n"), std::string::npos)
        << messages;
    EXPECT_EQ(WatchedReal(lines, start.at(270), "obj_ctrl_st1.stage_time"), 270);
    const std::vector<Made> fighters = Created(lines, "obj_en1b");
    ASSERT_GE(fighters.size(), 2u) << run.trace;
    // Spawned against the view of the step before: the controller steps before the camera moves.
    const double yview = WatchedReal(lines, start.at(269), "global.yview");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(fighters[k].step, start.at(270));
        EXPECT_EQ(fighters[k].x, k == 0 ? 60 : 180);
        EXPECT_NEAR(fighters[k].y, yview - 40, 0.01);
    }
    const std::vector<Made> boss = Created(lines, "obj_tankboss");
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(WatchedReal(lines, start.at(6460), "obj_ctrl_st1.stage_time"), 6460);
    EXPECT_EQ(boss[0].step, start.at(6460));
    EXPECT_EQ(boss[0].x, 120);
    EXPECT_NEAR(boss[0].y, WatchedReal(lines, start.at(6459), "global.yview") - 270, 0.01);
}

}  // namespace
