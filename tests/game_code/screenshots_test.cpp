// Screenshots of the title animation and of a paused stage, for a person to look at. Run by hand
// on a real display (tests/xvfb/run_under_xvfb.sh) with --gtest_also_run_disabled_tests; the
// pictures go into the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/code/variable_names.h"
#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "engine/room/room_table.h"
#include "engine/variable/variable_access.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/screenshot_files.h"

namespace {
namespace screenshots_test {
using namespace game_test;

namespace {

void Shot(const char* name) {
    SaveScreenshot(name);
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
        CInstance* instance = InstanceStore::find(id);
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

// Stage 1 in play with the heads-up display: score, lives, bombs, medal gauge, chain bar and bonus.
TEST(Screenshots, DISABLED_StageOneWithTheHud) {
    StartGame();
    EnterRoom(res::rm_stage1);
    SetGlobal("myscore", 1234560.0);
    SetGlobal("medalcounter", 30.0);
    SetGlobal("medalmax", 50.0);
    SetGlobal("medallevel", 3.0);
    SetGlobal("medaltimer", 60.0);
    SetGlobal("medalbonus", 250.0);
    RunFrames(60);
    Shot("screenshot_stage1_hud.png");
}

// The title menu, every options page, the shop, the ship select states and the ending's pages.
TEST(Screenshots, DISABLED_FrontEndAndEnding) {
    StartGame();
    // The native aspect at a larger size: the 240 x 320 view fills the window.
    SetGlobal("window_aspect", 0.0);
    SetGlobal("window_size", 2.0);
    Call("room_goto", {double(res::rm_menu)});
    RunFrames(2);
    RunScriptAs(FirstInstance(res::obj_ctrl_menu), pvl_Script_qztitle_scr, {4.0});
    RunFrames(150);
    Shot("screenshot_menu.png");
    // As the menu's entries open them: the menu hides while a screen is open.
    SetInstanceVar(FirstInstance(res::obj_ctrl_menu), "enabled", 0.0);
    const double config = Call("instance_create", {0.0, 0.0, double(res::obj_ctrl_config)}).real;
    SetGlobal("deadzone", 0.1);
    for (int page = 0; page < 8; ++page) {
        SetInstanceVar(config, "category", double(page));
        SetInstanceVar(config, "selection", 1.0);
        RunFrames(3);
        const std::string name = "screenshot_options_" + std::to_string(page) + ".png";
        Shot(name.c_str());
    }
    SetInstanceVar(config, "category", 6.0);
    SetInstanceVar(config, "alarm", 1.0, 0);
    RunFrames(3);
    Shot("screenshot_options_music_list.png");
    RemoveInstance(config);
    SetGlobal("medaltotal", 1234.0);
    SetGlobal("axelunlocked", 1.0);
    const double shop = Call("instance_create", {0.0, 0.0, double(res::obj_shopv2)}).real;
    SetInstanceVar(shop, "selectionH", 1.0);
    RunFrames(3);
    Shot("screenshot_shop.png");
    RemoveInstance(shop);
    Call("room_goto", {double(res::rm_shipselect)});
    RunFrames(40);
    Shot("screenshot_shipselect.png");
    const double select = FirstInstance(res::obj_shipselect);
    for (const int state : {2, 3, 4}) {
        SetInstanceVar(select, "mode", double(state));
        RunFrames(2);
        const std::string name = "screenshot_shipselect_" + std::to_string(state) + ".png";
        Shot(name.c_str());
    }
    SetGlobal("shipselect", 3.0);
    Call("room_goto", {double(res::rm_end)});
    RunFrames(150);
    Shot("screenshot_ending_epilogue.png");
    const double ending = FirstInstance(res::obj_ctrl_endQZ);
    SetInstanceVar(ending, "currentimg", 5.0);
    SetInstanceVar(ending, "timer", 200.0);
    SetInstanceVar(ending, "blackalpha", 0.0);
    SetInstanceVar(ending, "yscroll", -200.0);
    RunFrames(2);
    Shot("screenshot_ending_credits.png");
}

// What a new player sees in the menus, with the music caption where the game shows it: the title
// menu, the shop on an owned ship, ship select and its mode choice, stage 1 and its continue
// screen. Each room is entered as the game enters it, so its caption is looked up.
TEST(Screenshots, DISABLED_MenusAndTheMusicCaption) {
    StartGame();
    SetGlobal("window_aspect", 0.0);
    SetGlobal("window_size", 2.0);
    auto enter = [](int room) {
        SetGlobal("nextroom", double(room));
        Call("room_goto", {double(room)});
        RunFrames(2);
    };
    enter(res::rm_menu);
    RunScriptAs(FirstInstance(res::obj_ctrl_menu), pvl_Script_qztitle_scr, {4.0});
    RunFrames(150);
    Shot("screenshot_title_menu.png");
    SetInstanceVar(FirstInstance(res::obj_ctrl_menu), "enabled", 0.0);
    SetGlobal("medaltotal", 1234.0);
    SetGlobal("raijinunlocked", 1.0);
    const double shop = Call("instance_create", {0.0, 0.0, double(res::obj_shopv2)}).real;
    SetInstanceVar(shop, "selectionH", 1.0);
    RunFrames(3);
    Shot("screenshot_shop_owned_line.png");
    RemoveInstance(shop);
    SetGlobal("raijinunlocked", 0.0);
    enter(res::rm_shipselect);
    RunFrames(100);
    Shot("screenshot_ship_select.png");
    SetInstanceVar(FirstInstance(res::obj_shipselect), "mode", 2.0);
    RunFrames(2);
    Shot("screenshot_mode_select.png");
    StartRun(1);
    enter(res::rm_stage1);
    RunFrames(100);
    Shot("screenshot_stage_music_caption.png");
    SetGlobal("lives_stored", 0.0);
    SetGlobal("coinrun", 35.0);
    Call("instance_create", {120.0, 240.0, double(res::obj_ctrl_continue)});
    RunFrames(100);
    Shot("screenshot_continue.png");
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

// Every wallpaper beside stage 2 at 1280 x 720, the settings' default, and one at 1280 x 1024,
// where the game image covers most of the window; stage 2's islands further on; then the boss
// panel with each stage's boss speaking at its entrance.
TEST(Screenshots, DISABLED_WallpapersIslandsAndTheBossesSpeaking) {
    StartGame();
    SetGlobal("update", 1.0);  // the music controller leaves the room's track alone
    EnterRoom(res::rm_stage2);
    SetGlobal("update", 0.0);
    SetGlobal("shipselect", 3.0);
    SetGlobal("window_aspect", 2.0);
    SetGlobal("window_size", 5.0);
    Call("instance_activate_object", {double(res::obj_ctrl_st2)});
    Call("instance_activate_object", {double(res::obj_en_parent)});
    RunFrames(20);
    for (int k = 1; k <= 11; ++k) {
        SetGlobal("use_wallpaper", double(k));
        RunFrames(2);
        Shot(("screenshot_wallpaper_" + std::to_string(k) + ".png").c_str());
    }
    SetGlobal("window_aspect", 1.0);
    SetGlobal("window_size", 3.0);
    RunFrames(15);
    Shot("screenshot_wallpaper_5x4.png");
    SetGlobal("window_aspect", 1.0);
    SetGlobal("window_size", 1.0);
    for (const double time : {900.0, 1800.0, 2700.0, 3600.0}) {
        RunStageTo(res::obj_ctrl_st2, time);
        Shot(("screenshot_stage2_islands_" + std::to_string(int(time)) + ".png").c_str());
    }
    for (int level = 1; level <= 6; ++level) {
        SetGlobal("level", double(level));
        const int text = CreateAt("obj_ctrl_bosstext", 0, 0);
        RunFrames(70);  // the panels at rest
        Shot(("screenshot_boss_speaks_" + std::to_string(level) + ".png").c_str());
        RemoveInstance(text);
    }
}

}  // namespace

}  // namespace screenshots_test
}  // namespace
