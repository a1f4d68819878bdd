// A headless run plays the same game as a drawn one: the game moves its camera, its wipes and its
// title intro in draw events, which a headless run runs too, with nothing rasterised. A player's
// first minute from boot, with keys only, gives the same trace to the byte both ways.

#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/stage_play.h"

namespace {

// Title, START, ship 1, standard, no tutorial; in stage 1 the shot held and one bomb, then the
// ship stands still through its lives until the continue screen opens.
constexpr const char* kKeys =
    "5 press z\n15 release z\n"
    "30 press z\n33 release z\n"
    "260 press z\n263 release z\n"
    "270 press z\n273 release z\n"
    "280 press vk_down\n283 release vk_down\n"
    "290 press z\n293 release z\n"
    "420 press z\n"
    "650 press x\n653 release x\n";

constexpr long long kSteps = 1950;

std::string HeadlessDrawnScript() {
    std::ostringstream script;
    script << kKeys;
    for (long long step = 50; step <= kSteps; step += 50)
        script << step << " watch global.xview\n" << step << " watch global.yview\n";
    script << kSteps << " watch global.lives\n";
    return script.str();
}

harness::RunResult HeadlessDrawnPlay(bool drawn) {
    return game_runs::PlaySmall(HeadlessDrawnScript(), kSteps, drawn);
}

struct TraceLine {
    std::string kind;
    long long step = -1;
    std::string name, value;
};

std::vector<TraceLine> HeadlessDrawnLines(const std::string& trace) {
    std::vector<TraceLine> lines;
    std::istringstream in(trace);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        TraceLine line;
        words >> line.kind >> line.step >> line.name >> line.value;
        lines.push_back(line);
    }
    return lines;
}

// The step of the first line of the kind naming the name, -1 when there is none.
long long StepOf(const std::vector<TraceLine>& lines, const std::string& kind, const std::string& name) {
    for (const TraceLine& line : lines)
        if (line.kind == kind && line.name == name) return line.step;
    return -1;
}

TEST(HeadlessDrawn, TheFirstMinuteFromBootToTheContinueScreenGivesOneTrace) {
    auto headless = std::async(std::launch::async, HeadlessDrawnPlay, false);
    auto drawn = std::async(std::launch::async, HeadlessDrawnPlay, true);
    const harness::RunResult h = headless.get();
    const harness::RunResult d = drawn.get();
    ASSERT_EQ(h.exitCode, 0) << h.output;
    ASSERT_EQ(d.exitCode, 0) << d.output;
    // Compared whole; the message names the first line where they part.
    EXPECT_EQ(harness::FirstDifference(h.trace, d.trace), "");

    // The menus are left in order, and the stage is played until the lives run out.
    const std::vector<TraceLine> lines = HeadlessDrawnLines(h.trace);
    const long long menu = StepOf(lines, "room", "rm_menu");
    const long long select = StepOf(lines, "room", "rm_shipselect");
    const long long stage = StepOf(lines, "room", "rm_stage1");
    const long long continued = StepOf(lines, "create", "obj_ctrl_continue");
    EXPECT_GE(menu, 0) << h.trace;
    EXPECT_GT(select, menu);
    EXPECT_GT(stage, select);
    EXPECT_GT(continued, stage);
    // The camera the renderer's pre-draw sets scrolls up through the stage.
    std::vector<double> camera;
    for (const TraceLine& line : lines)
        if (line.kind == "watch" && line.name == "global.yview" && line.step > stage)
            camera.push_back(std::stod(line.value));
    ASSERT_GE(camera.size(), 2u);
    EXPECT_LT(camera.back(), camera.front());
}

}  // namespace
