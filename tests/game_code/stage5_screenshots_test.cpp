// Screenshots of stage 5 for a person to look at: the base with its tanks and boxes, the little
// mechas, and each boss form with its health bar and the dialogue that follows it. Run by hand
// (SDL_VIDEODRIVER=offscreen, or tests/xvfb/run_under_xvfb.sh) with
// --gtest_also_run_disabled_tests; the pictures go into the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/screenshot_files.h"

namespace {
namespace stage5_screenshots_test {
using namespace game_test;

namespace {

void Shot(const std::string& name) {
    SaveScreenshot("screenshot_" + name + ".png");
}

void RunStageTo(double stage_time) {
    game_test::RunStageTo(res::obj_ctrl_st5, stage_time);
}

// The current boss form shot down; its dialogue shown once its panels are at rest, then released
// and the next form shown in its first pattern.
void FormDown(const char* next_shot, const char* dialogue_shot) {
    for (const char* form : {"obj_st5boss1", "obj_st5boss2", "obj_st5boss3"}) {
        const double id = FirstInstance(ObjectIndex(form));
        if (id > 0) SetInstanceVar(id, "enemyHP", 0.0);
    }
    RunFrames(70);
    Shot(dialogue_shot);
    RunFrames(400);
    if (next_shot != nullptr) {
        RunFrames(300);
        Shot(next_shot);
    }
}

TEST(Screenshots, DISABLED_StageFiveAndItsBossForms) {
    StartGame();
    SetGlobal("window_aspect", 0.0);
    SetGlobal("window_size", 2.0);
    SetGlobal("update", 1.0);  // the music controller leaves the room's track alone
    EnterRoom(res::rm_stage5);
    SetGlobal("update", 0.0);
    SetGlobal("shipselect", 1.0);
    Call("instance_activate_object", {double(res::obj_ctrl_st5)});
    RunStageTo(1500);
    Shot("stage5_base");
    RunStageTo(4300);
    Shot("stage5_little_mechas");
    RunStageTo(7555 + 500);
    Shot("stage5_first_form");
    FormDown("stage5_second_form", "stage5_dialogue_2");
    FormDown("stage5_third_form", "stage5_dialogue_3");
    FormDown(nullptr, "stage5_dialogue_4");
}

}  // namespace

}  // namespace stage5_screenshots_test
}  // namespace
