// Screenshots of the title animation and of a paused stage, for a person to look at. Run by hand
// on a real display (tests/xvfb/run_under_xvfb.sh) with --gtest_also_run_disabled_tests; the
// pictures go into the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/function/variable_names.h"
#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "engine/variable/variable_access.h"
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

// Stage 1 scrolling over its placed ground objects: near the start, over the middle of the city
// and at the building where the boss fight happens. The enemies have no code of their own yet, so
// the placed ones get the hit points their own create event will give them and the schedule stays
// off; the camera scrolls faster than the stage does, to reach the building in fewer frames.
TEST(Screenshots, DISABLED_StageOneScrolls) {
    StartGame();
    EnterRoom(res::rm_stage1);
    ScriptValue hp = 10.0;
    for (int id = 100000; id <= Room_LastInstanceId(); ++id) {
        CInstance* instance = instance_map_find(id);
        if (instance != nullptr &&
            Truth(Call("object_is_ancestor", {double(instance->object_index), double(res::obj_en_parent)})))
            for (const char* name : {"enemyHP", "enemyHP_max"})
                variable_set(instance, Variable_IdFromName(name), ARRAY_INDEX_NONE, &hp);
    }
    Call("instance_activate_object", {double(res::obj_en_parent)});
    SetGlobal("spd_y", -2.0);
    RunFrames(100);
    Shot("screenshot_stage1_start.png");
    RunFrames(400);
    Shot("screenshot_stage1_city.png");
    RunFrames(400);
    Shot("screenshot_stage1_building.png");
    SetGlobal("spd_y", 0.0);
}

}  // namespace
