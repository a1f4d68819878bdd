// The two test rooms: what their controllers create and when, the first room's backdrop speeding
// up to its clear, and the second room's camera keys.

#include <SDL2/SDL.h>

#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/stage_controller_play.h"

void pvl_Object_obj_ctrl_test1_Step_0(CInstance* self, CInstance* other);
void pvl_Object_obj_ctrl_test2_Step_0(CInstance* self, CInstance* other);

namespace {
namespace test_rooms_test {
using namespace game_test;

namespace {

using Made = std::map<int, std::vector<std::tuple<std::string, double, double>>>;

Made ByTime(const std::vector<Spawn>& spawns) {
    Made made;
    for (const Spawn& s : spawns) made[s.time].emplace_back(s.object, s.dx, s.dy);
    return made;
}

class TestRooms : public GameTest {};

// The first room: a dialogue box at the controller and two carriers at 220, the backdrop from 2 to
// 4.5 pixels a step in five steps, and with no boss the clear on the 120th step past 600, once (it
// sends the ship out from the in-game controller).
TEST_F(TestRooms, TheFirstRoomSpeedsUpItsBackdropAndClearsOnce) {
    StagePlay play(res::rm_test1, pvl_Object_obj_ctrl_test1_Step_0);
    const int ctrl = int(play.controller());
    EXPECT_EQ(Real(ctrl, "background_index", 0), res::bkg_st2boss);
    EXPECT_EQ(Global("level").real, 1);
    EXPECT_EQ(Global("spd_y").real, 0);
    std::map<int, double> speeds;
    std::vector<Spawn> spawns;
    while (play.Time() < 900) {
        for (const Spawn& s : play.Step()) spawns.push_back(s);
        speeds[play.Time()] = Real(ctrl, "background_vspeed", 0);
    }
    const Made expected = {
        {220, {{"obj_ctrl_bosstext", 0, 0}, {"obj_enpowerup", 80, -40}, {"obj_enpowerup", 160, -40}}},
        {721, {{"obj_ctrl_clear", 0, 0}, {"obj_player_clear", 112, 224}}}};
    EXPECT_EQ(ByTime(spawns), expected);
    const std::vector<std::pair<int, double>> steps = {{424, 2},   {425, 2.5}, {519, 2.5}, {520, 3},
                                                       {550, 3.5}, {580, 4},   {610, 4.5}, {900, 4.5}};
    for (const auto& [time, speed] : steps) EXPECT_FLOAT_EQ(speeds.at(time), speed) << time;
    EXPECT_EQ(Real(ctrl, "completedelay"), 299);
}

// The second room: the view climbs from y 320 over the cloud layer; the dialogue box at the room's
// corner and two carriers at 120, the stage-4 boss's first form at 500; no clear.
TEST_F(TestRooms, TheSecondRoomMakesItsDialogueCarriersAndBossAndNeverClears) {
    StagePlay play(res::rm_test2, pvl_Object_obj_ctrl_test2_Step_0);
    const int ctrl = int(play.controller());
    EXPECT_EQ(Count("obj_draw_cloud"), 1);
    EXPECT_EQ(Global("spd_y").real, -0.5);
    EXPECT_EQ(Global("yview").real, 320);
    std::vector<Spawn> spawns = play.StepTo(119);
    const double yview = Global("yview").real;
    for (const Spawn& s : play.StepTo(2000)) spawns.push_back(s);
    const Made expected = {
        {120, {{"obj_ctrl_bosstext", 0, -yview}, {"obj_enpowerup", 80, -40}, {"obj_enpowerup", 160, -40}}},
        {500, {{"obj_musashi1", 120, -334}}}};
    EXPECT_EQ(ByTime(spawns), expected);
    EXPECT_EQ(Real(ctrl, "completedelay"), 0);
}

// The camera keys, read in the order W, S, Q, E, R, T: two pressed in one step both act, so the
// later preset wins; each press hands the new speed to the camera. Pressed after a game over, a
// key does nothing.
TEST_F(TestRooms, TheSecondRoomsCameraKeysStepAndPresetTheSpeed) {
    StagePlay play(res::rm_test2, pvl_Object_obj_ctrl_test2_Step_0);
    const int ctrl = int(play.controller());
    Call("instance_activate_object", {double(res::obj_ctrl_test2)});
    RunFrames(2);
    struct Case {
        std::initializer_list<SDL_Scancode> keys;
        double speed;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_W}, -0.6},
        {{SDL_SCANCODE_W}, -0.7},
        {{SDL_SCANCODE_S}, -0.6},
        {{SDL_SCANCODE_Q}, -0.33},
        {{SDL_SCANCODE_E}, -0.25},
        {{SDL_SCANCODE_R}, -0.05},
        {{SDL_SCANCODE_T}, -0.5},
        {{SDL_SCANCODE_R, SDL_SCANCODE_Q}, -0.05},
        {{SDL_SCANCODE_T, SDL_SCANCODE_E}, -0.5},
        {{SDL_SCANCODE_S, SDL_SCANCODE_W}, -0.5},
        {{SDL_SCANCODE_A}, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(*c.keys.begin()));
        for (const SDL_Scancode key : c.keys) Key(key, true);
        RunFrames(2);
        for (const SDL_Scancode key : c.keys) Key(key, false);
        RunFrames(1);
        EXPECT_NEAR(Real(ctrl, "camera_speed"), c.speed, 1e-9);
        EXPECT_NEAR(Global("spd_y").real, c.speed, 1e-9);
    }
    // The camera climbs at the speed last given.
    Key(SDL_SCANCODE_W, true);
    RunFrames(2);
    Key(SDL_SCANCODE_W, false);
    const double y = Real(int(FirstInstance(res::obj_ctrl_camera)), "y");
    RunFrames(10);
    EXPECT_NEAR(Real(int(FirstInstance(res::obj_ctrl_camera)), "y") - y, -6, 1e-3);
    SetGlobal("gamebegin", 0.0);
    Key(SDL_SCANCODE_Q, true);
    RunFrames(2);
    Key(SDL_SCANCODE_Q, false);
    RunFrames(1);
    EXPECT_NEAR(Real(ctrl, "camera_speed"), -0.6, 1e-9);
    SetGlobal("gamebegin", 1.0);
}

}  // namespace

}  // namespace test_rooms_test
}  // namespace
