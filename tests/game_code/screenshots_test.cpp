// Screenshots of the title animation and of a paused stage, for a person to look at. Run by hand
// on a real display (tests/xvfb/run_under_xvfb.sh) with --gtest_also_run_disabled_tests; the
// pictures go into the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {

using namespace game_test;

std::string BuildFolderFile(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / name).string();
}

// The game saves into its save area; the picture is copied out from there.
void Shot(const char* name) {
    Call("screen_save", {name});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SaveFolder()))
        if (entry.path().filename() == name) {
            std::filesystem::copy_file(entry.path(), BuildFolderFile(name),
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
    ADD_FAILURE() << name << " was not written";
}

TEST(Screenshots, DISABLED_TitleAnimationAndPausedStage) {
    StartGame();
    SetGlobal("window_aspect", 1.0);
    SetGlobal("window_size", 1.0);
    Call("room_goto", {double(res::rm_menu)});
    RunFrames(30);
    RunScript(pvl_Script_qztitle_scr, {2.0});
    RunFrames(85);
    Shot("screenshot_title_bursting.png");
    RunFrames(15);
    Shot("screenshot_title_veil.png");
    RunFrames(90);
    Shot("screenshot_title_final.png");
    // The explosions end by their own animation once their object has its events; without them
    // they stay, so the end state is shown once more without them.
    while (Truth(Call("instance_exists", {double(res::boom_obj)})))
        RemoveInstance(FirstInstance(res::boom_obj));
    RunFrames(1);
    Shot("screenshot_title_final_clear.png");
    EnterRoom(res::rm_stage1);
    RunFrames(89);
    Shot("screenshot_stage.png");
    Call("instance_create", {0.0, 0.0, double(res::obj_ctrl_pause)});
    RunFrames(30);
    Shot("screenshot_stage_paused.png");
}

TEST(Screenshots, DISABLED_StageOneBossWithItsHealthBarAndADialogue) {
    StartGame();
    SetGlobal("window_aspect", 1.0);
    SetGlobal("window_size", 1.0);
    // Without the stage's music track the music controller would stop on its error box: it is
    // told to leave the room's track alone.
    SetGlobal("update", 1.0);
    EnterRoom(res::rm_stage1);
    SetGlobal("update", 0.0);
    for (const char* name : {"drawshadow", "rank", "chain", "countdown", "myscore"}) SetGlobal(name, 0.0);
    SetGlobal("threatlevel", 2.0);
    SetGlobal("level", 1.0);
    SetGlobal("shipselect", 2.0);
    RunFrames(1);
    const double xv = Global("xview").real, yv = Global("yview").real;
    CreateAt("obj_hitbox", xv + 150, yv + 290);
    const int boss = CreateAt("obj_tankboss", xv + 120, yv + 80);
    Set(boss, "enemyHP", 3000);  // the bar a little over half full
    RunFrames(45);               // the bar faded in, the centre fan fired twice
    Shot("screenshot_boss_healthbar.png");
    const int text = CreateAt("obj_ctrl_bosstext", 0, 0);
    Set(text, "phase", 2.0);
    RunFrames(70);  // the panels at rest
    Shot("screenshot_boss_dialogue.png");
}

}  // namespace
