// Screenshots of stage 6 for a person to look at: the little mechas and the saucer lines, the
// mid-boss with its health bar, the drifting saucers, the warning dialogue, each form of the boss
// with its health bar and the dialogue after it. Run by hand on a real display
// (tests/xvfb/run_under_xvfb.sh) with --gtest_also_run_disabled_tests; the pictures go into the
// build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/screenshot_files.h"

namespace {
namespace stage6_screenshots_test {
using namespace game_test;

namespace {

void Shot(const std::string& name) {
    SaveScreenshot("screenshot_" + name + ".png");
}

void RunStageTo(double stage_time) {
    game_test::RunStageTo(res::obj_ctrl_st6, stage_time);
}

// The current boss form shot down; its dialogue shown once its panels are at rest, then released.
void FormDown(const char* form, const char* dialogue_shot) {
    SetInstanceVar(FirstInstance(ObjectIndex(form)), "enemyHP", 0.0);
    RunFrames(70);
    Shot(dialogue_shot);
    RunFrames(330);  // the dialogue slides out and releases the next form
}

TEST(Screenshots, DISABLED_StageSixAndItsBosses) {
    StartGame();
    SetGlobal("window_aspect", 0.0);
    SetGlobal("window_size", 2.0);
    SetGlobal("update", 1.0);  // the music controller leaves the room's track alone
    EnterRoom(res::rm_stage6);
    SetGlobal("update", 0.0);
    SetGlobal("shipselect", 1.0);
    Call("instance_activate_object", {double(res::obj_ctrl_st6)});
    Call("instance_activate_object", {double(res::obj_en_parent)});
    RunStageTo(500);
    Shot("stage6_mechas");
    RunStageTo(1750);
    Shot("stage6_saucer_lines");
    RunStageTo(2340 + 260);
    Shot("stage6_midboss_bar");
    RunStageTo(2340 + 640);
    Shot("stage6_midboss_crosses");
    SetInstanceVar(FirstInstance(res::obj_brannic), "enemyHP", 0.0);
    RunFrames(40);
    Shot("stage6_midboss_wreck");
    RunStageTo(6000);
    Shot("stage6_drifting_saucers");
    RunStageTo(8520 + 80);
    Shot("stage6_dialogue_warning");
    RunStageTo(8925 + 200);
    Shot("stage6_form1_bar");
    RunStageTo(8925 + 1200);
    Shot("stage6_form1_rings");
    FormDown("obj_onishin", "stage6_dialogue_after_form1");
    RunFrames(200);
    Shot("stage6_form2_bar");
    RunFrames(1100);
    Shot("stage6_form2_trail");
    FormDown("obj_onishin2", "stage6_dialogue_after_form2");
    Shot("stage6_clear");
}

}  // namespace

}  // namespace stage6_screenshots_test
}  // namespace
