// Screenshots of stage 3 for a person to look at: the sea under its cloud layer with the hover
// tanks, the sailors and the flying tanks, and each boss form with its health bar and the dialogue
// that follows it. Run by hand on a real display (tests/xvfb/run_under_xvfb.sh) with
// --gtest_also_run_disabled_tests; the pictures go into the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/screenshot_files.h"

namespace {
namespace stage3_screenshots_test {
using namespace game_test;

namespace {

void Shot(const std::string& name) {
    SaveScreenshot("screenshot_" + name + ".png");
}

void RunStageTo(double stage_time) {
    game_test::RunStageTo(res::obj_ctrl_st3, stage_time);
}

// The current boss form shot down; its dialogue shown once its panels are at rest, then released.
void FormDown(const char* next_shot, const char* dialogue_shot) {
    for (const char* form : {"obj_battleship", "obj_notthebees", "obj_yamada"}) {
        const double id = FirstInstance(ObjectIndex(form));
        if (id > 0) SetInstanceVar(id, "enemyHP", 0.0);
    }
    RunFrames(70);
    Shot(dialogue_shot);
    RunFrames(400);  // the dialogue slides out and releases the next form
    if (next_shot != nullptr) {
        RunFrames(200);
        Shot(next_shot);
    }
}

TEST(Screenshots, DISABLED_StageThreeAndItsBossForms) {
    StartGame();
    SetGlobal("window_aspect", 0.0);
    SetGlobal("window_size", 2.0);
    SetGlobal("update", 1.0);  // the music controller leaves the room's track alone
    EnterRoom(res::rm_stage3);
    SetGlobal("update", 0.0);
    SetGlobal("shipselect", 1.0);
    // The stage runs as it does in play: its controller, its enemies and the placed ground objects.
    Call("instance_activate_object", {double(res::obj_ctrl_st3)});
    Call("instance_activate_object", {double(res::obj_en_parent)});
    RunStageTo(560);
    Shot("stage3_hover_tanks");
    RunStageTo(2300);
    Shot("stage3_sailors");
    RunStageTo(5480);
    Shot("stage3_flying_tanks");
    RunStageTo(9350 + 300);
    Shot("stage3_battleship");
    FormDown("stage3_second_form", "stage3_dialogue_2");
    FormDown("stage3_third_form", "stage3_dialogue_3");
    FormDown(nullptr, "stage3_dialogue_4");
}

}  // namespace

}  // namespace stage3_screenshots_test
}  // namespace
