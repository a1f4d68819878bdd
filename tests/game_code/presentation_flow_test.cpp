// Transitions and the tile wipe, the title animation, the pause snapshot and the achievements
// controller without a Steam client, on the running game.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/variable/variable_access.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/surface_pixels.h"

void pvl_Object_obj_ctrl_steam_Other_10(CInstance* self, CInstance* other);

namespace {
namespace presentation_flow_test {
using namespace game_test;

namespace {

class PresentationFlow : public GameTest {
protected:
    // The view corner is known from the first drawn frame on.
    static void SetUpTestSuite() {
        StartGame();
        RunFrames(1);
    }
    static void GoTo(int room) {
        EnterRoom(room);
        ASSERT_EQ(CurrentRoom(), room);
    }
    static double Create(int object, double x = 0, double y = 0) {
        return Call("instance_create", {x, y, double(object)}).real;
    }
    static bool Exists(double id) { return Truth(Call("instance_exists", {id})); }
};

TEST_F(PresentationFlow, TransitionStartsOnceAndKeepsItsArguments) {
    const double caller = Create(res::obj_en_dead);
    RunScriptAs(caller, pvl_Script_scr_trans, {double(res::rm_shipselect), 2.0, 0.0, 0.025, 0.05, 0.0});
    RunScriptAs(caller, pvl_Script_scr_trans, {double(res::rm_menu), 1.0, 246.0, 0.2, 0.25, 60.0});
    EXPECT_EQ(Call("instance_number", {double(res::obj_trans)}).real, 1);
    const double trans = FirstInstance(res::obj_trans);
    EXPECT_EQ(Global("nextroom").real, res::rm_shipselect);
    const double expected[6] = {res::rm_shipselect, 2, 0, 0.025, 0.05, 0};
    const char* names[6] = {"input_room",   "input_mode",   "input_sprite",
                            "input_speed1", "input_speed2", "input_delay"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(InstanceVar(trans, names[k]).real, expected[k]) << names[k];
    RemoveInstance(trans);
    RemoveInstance(caller);
    SetGlobal("levelend", 0.0);
}

// The wipe on a stand-in for the transition object, called once per frame as its Draw does.
TEST_F(PresentationFlow, TileWipeCoversInItsCallAndUncoversAfterTheRoomChange) {
    const double wipe = Create(res::obj_en_dead);
    std::set<int> seen_calls;
    for (int run = 0; run < 40; ++run) {
        RunScriptAs(wipe, pvl_Script_qztrans2_scr, {0.0});
        EXPECT_EQ(InstanceVar(wipe, "tr_start").real, 0);
        int call = 0;
        while (InstanceVar(wipe, "qztr_xphase").real != 1.1 && call < 200) {
            RunScriptAs(wipe, pvl_Script_qztrans2_scr, {1.0});
            ++call;
        }
        double highest = 0;
        int pictures = 0, full = 0;
        for (int n = 1; n <= 100; ++n) {
            highest = std::max(highest, InstanceVar(wipe, "twch", n).real);
            pictures += InstanceVar(wipe, "tsct", n).real == 2;
            full += InstanceVar(wipe, "tscok", n).real == 1;
        }
        const bool picture = InstanceVar(wipe, "qztr_ttime").real == 3;
        const int expected = picture ? 60 : highest == 9 ? 51 : 55;
        EXPECT_EQ(call, expected) << "run " << run << ", highest wave " << highest;
        EXPECT_EQ(full, 100);
        if (picture)
            EXPECT_TRUE(pictures == 43 || pictures == 35 || pictures == 28) << pictures;
        else
            EXPECT_EQ(pictures, 0);
        seen_calls.insert(call);
        // The room change: the wipe shrinks away and signals its end.
        SetInstanceVar(wipe, "qztr_xphase", 1.0);
        int out = 0;
        while (InstanceVar(wipe, "qztr_endx").real != 2 && out < 200) {
            RunScriptAs(wipe, pvl_Script_qztrans2_scr, {1.0});
            ++out;
        }
        EXPECT_LT(out, 200);
        for (int n = 1; n <= 100; ++n) ASSERT_EQ(InstanceVar(wipe, "tscok", n).real, 3) << n;
    }
    EXPECT_GE(seen_calls.size(), 2u);
    RemoveInstance(wipe);
}

class TitleAnimation : public PresentationFlow {
protected:
    void SetUp() override {
        GoTo(res::rm_menu);
        // The title menu starts its own pair; the test starts a pair of its own without the menu.
        for (const int object : {res::qztitle_obj, res::obj_ctrl_menu})
            while (FirstInstance(object) >= 0) RemoveInstance(FirstInstance(object));
        RunScript(pvl_Script_qztitle_scr, {2.0});
        logo_ = FirstInstance(res::qztitle_obj);
        for (int k = 0; k < 2; ++k) {
            const double id = Call("instance_find", {double(res::qztitle_obj), double(k)}).real;
            if (InstanceVar(id, "start").real == 1) logo_ = id;
        }
    }
    void TearDown() override { GoTo(res::rm_shipselect); }
    // The menu's test in its Step: 1 once the animation is over.
    static double Finished() { return RunScript(pvl_Script_qztitle_scr, {5.0}).real; }
    // Runs one frame and notes the explosions made in it.
    void Frame() {
        RunFrames(1);
        ++frame_;
        const int count = int(Call("instance_number", {double(res::boom_obj)}).real);
        int fresh = 0;
        for (int k = 0; k < count; ++k)
            if (booms_.insert(Call("instance_find", {double(res::boom_obj), double(k)}).real).second) ++fresh;
        if (fresh > 0) burst_frames_.push_back(frame_);
    }
    double logo_ = -4;
    int frame_ = 0;
    std::set<double> booms_;
    std::vector<int> burst_frames_;
};

TEST_F(TitleAnimation, RunsToItsEndInFrame176) {
    ASSERT_EQ(InstanceVar(logo_, "start").real, 1);
    while (frame_ < 175) {
        EXPECT_EQ(Finished(), 0) << frame_ + 1;
        Frame();
        if (frame_ == 76) {
            EXPECT_EQ(InstanceVar(logo_, "phase").real, 1);
        }
        if (frame_ == 109) {
            EXPECT_LT(InstanceVar(logo_, "oscale").real, 1.005 - 1e-9);
        }
        if (frame_ == 110) {
            EXPECT_NEAR(InstanceVar(logo_, "oscale").real, 1.005, 1e-9);
        }
    }
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(booms_.size(), 24u);
    EXPECT_EQ(burst_frames_, (std::vector<int>{60, 65, 70, 75, 80, 85, 90, 95}));
    EXPECT_NEAR(InstanceVar(logo_, "oscale").real, 1.005, 1e-9);
    EXPECT_EQ(Call("instance_number", {double(res::qztitle_obj)}).real, 1);
}

TEST_F(TitleAnimation, ShotSkipsToTheEnd) {
    for (int n = 0; n < 29; ++n) Frame();
    // The menu's Step of frame 30: the skip, then the test, which still sees the old phase.
    RunScript(pvl_Script_qztitle_scr, {4.0});
    EXPECT_EQ(Finished(), 0);
    Frame();
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(InstanceVar(logo_, "oscale").real, 1);
    EXPECT_EQ(InstanceVar(logo_, "skip").real, 2);
    // The bricks went, after bursting brick 1 once.
    EXPECT_EQ(Call("instance_number", {double(res::qztitle_obj)}).real, 1);
    EXPECT_EQ(booms_.size(), 3u);
}

// From the animation's end the backdrop's grid covers the view at full alpha, over the title
// picture that the logo instance still draws first in every frame: its tiles are opaque, so
// nothing of that picture shows behind the menu and the screens opened over it.
TEST_F(TitleAnimation, TheBackdropTilesHideWhatIsBehindThem) {
    const Picture tile = SpritePicture(double(res::ttmech2_img));
    ASSERT_EQ(tile.width, 128);
    ASSERT_EQ(tile.height, 144);
    int see_through = 0;
    for (const uint32_t pixel : tile.pixels) see_through += (pixel >> 24) < 255;
    EXPECT_EQ(see_through, 0);
}

TEST_F(PresentationFlow, PauseKeepsTheControllersAndRestoresWhatRan) {
    GoTo(res::rm_stage1);
    // The steam controller runs, as after boot (a case before may have ended or deactivated it).
    Call("instance_activate_object", {double(res::obj_ctrl_steam)});
    if (!Truth(Call("instance_exists", {double(res::obj_ctrl_steam)}))) Create(res::obj_ctrl_steam);
    SetGlobal("update", 0.0);
    const double sleeper = Create(res::obj_en_dead, 50, 50);
    const double awake = Create(res::obj_en_dead, 60, 60);
    Call("instance_deactivate_object", {sleeper});
    SetInstanceVar(awake, "background_vspeed", 4.0, 0);
    SetInstanceVar(awake, "background_alpha", 0.5, 1);
    RunFrames(1);
    const double menu = Create(res::obj_ctrl_pause);
    EXPECT_EQ(Global("paused").real, 1);
    EXPECT_EQ(InstanceVar(menu, "enabled").real, 1);
    const double snapshot = Global("pause_img").real;
    ASSERT_TRUE(Truth(Call("sprite_exists", {snapshot})));
    EXPECT_EQ(Call("sprite_get_width", {snapshot}).real, 240);
    EXPECT_EQ(Call("sprite_get_height", {snapshot}).real, 320);
    // Only the menu and the controllers run.
    std::set<int> running;
    const int count = int(Call("instance_number", {-3.0}).real);
    for (int k = 0; k < count; ++k)
        running.insert(int(InstanceVar(Call("instance_find", {-3.0, double(k)}).real, "object_index").real));
    EXPECT_EQ(running, (std::set<int>{res::obj_ctrl_pause, res::obj_debug, res::obj_ctrl_input,
                                      res::obj_ctrl_music, res::obj_ctrl_render}));
    EXPECT_FALSE(Exists(awake));
    EXPECT_FALSE(Truth(Call("instance_exists", {double(res::obj_ctrl_steam)})));
    EXPECT_EQ(InstanceVar(menu, "background_vspeed", 0).real, 0);
    // A second pause is refused: the snapshot stays the same.
    RunScriptAs(menu, pvl_Script_scr_pause);
    EXPECT_EQ(Global("pause_img").real, snapshot);
    RunFrames(3);
    RunScriptAs(menu, pvl_Script_scr_unpause);
    RemoveInstance(menu);
    EXPECT_EQ(Global("paused").real, 0);
    EXPECT_FALSE(Truth(Call("sprite_exists", {snapshot})));
    EXPECT_TRUE(Exists(awake));
    EXPECT_EQ(InstanceVar(awake, "background_vspeed", 0).real, 4);
    EXPECT_NEAR(InstanceVar(awake, "background_alpha", 1).real, 0.5, 1e-6);
    SetInstanceVar(awake, "background_vspeed", 0.0, 0);
    EXPECT_TRUE(Truth(Call("instance_exists", {double(res::obj_ctrl_steam)})));
    EXPECT_FALSE(Exists(sleeper));
    // A second unpause changes nothing.
    RunScript(pvl_Script_scr_unpause);
    EXPECT_FALSE(Exists(sleeper));
    Call("instance_activate_object", {sleeper});
    RemoveInstance(sleeper);
    RemoveInstance(awake);
}

// The snapshot is the room the pause was asked for in, also in the room's first steps, before the
// room has been drawn once (the last frame drawn is then the previous room's). A pause asked for
// then waits for that first frame.
TEST_F(PresentationFlow, APauseInARoomsFirstStepsShowsThatRoom) {
    SetGlobal("update", 1.0);  // no music tracks needed
    RunFrames(12);             // the window's size settled since the start (the device is reset)
    for (const int steps : {0, 1, 2}) {
        SCOPED_TRACE(steps);
        GoTo(res::rm_shipselect);
        RunFrames(5);
        const Picture before = RoomPicture();
        GoTo(res::rm_stage1);
        RunFrames(steps);
        const double menu = Create(res::obj_ctrl_pause);
        for (int k = 0; k < 3 && !Truth(Global("paused")); ++k) RunFrames(1);
        ASSERT_TRUE(Truth(Global("paused")));
        EXPECT_EQ(InstanceVar(menu, "enabled").real, 1);
        const Picture snapshot = SpritePicture(Global("pause_img").real);
        // Against the room as it goes on after the pause: the view has moved on by a step or two.
        RunScriptAs(menu, pvl_Script_scr_unpause);
        RemoveInstance(menu);
        RunFrames(1);
        EXPECT_LT(MeanDifference(snapshot, RoomPicture()), 5.0);
        EXPECT_GT(MeanDifference(snapshot, before), 40.0);
    }
    SetGlobal("update", 0.0);
}

// A press as the player makes it: held for a few frames, then let go.
void Press(std::initializer_list<SDL_Scancode> keys) {
    for (const SDL_Scancode key : keys) Key(key, true);
    RunFrames(3);
    for (const SDL_Scancode key : keys) Key(key, false);
    RunFrames(3);
}

TEST_F(PresentationFlow, PauseMenuMovesOncePerPressAndResumes) {
    GoTo(res::rm_stage1);
    SetGlobal("joy_id", -1.0);
    SetGlobal("levelend", 0.0);
    const double menu = Create(res::obj_ctrl_pause);
    RunFrames(2);
    Press({SDL_SCANCODE_DOWN});
    EXPECT_EQ(InstanceVar(menu, "selection").real, 2);
    Press({SDL_SCANCODE_UP});
    Press({SDL_SCANCODE_UP});
    EXPECT_EQ(InstanceVar(menu, "selection").real, 4);
    // Up and shot together: only the cursor moves.
    Press({SDL_SCANCODE_UP, SDL_SCANCODE_Z});
    EXPECT_EQ(InstanceVar(menu, "selection").real, 3);
    EXPECT_TRUE(Exists(menu));
    Press({SDL_SCANCODE_UP});
    Press({SDL_SCANCODE_UP});
    EXPECT_EQ(InstanceVar(menu, "selection").real, 1);
    Press({SDL_SCANCODE_Z});
    EXPECT_FALSE(Exists(menu));
    EXPECT_EQ(Global("paused").real, 0);
}

// Without a client the controller polls once a second and stops after 15 polls; a clear is
// still recorded in the progress values.
TEST_F(PresentationFlow, WithoutSteamClearsAreStillRecorded) {
    const double steam = Create(res::obj_ctrl_steam);
    EXPECT_EQ(InstanceVar(steam, "alarm", 0).real, 60);
    RunFrames(60);
    EXPECT_EQ(InstanceVar(steam, "try").real, 1);
    EXPECT_EQ(InstanceVar(steam, "alarm", 0).real, 60);
    RunFrames(14 * 60);
    EXPECT_EQ(InstanceVar(steam, "try").real, 15);
    RunFrames(120);
    EXPECT_EQ(InstanceVar(steam, "try").real, 15);
    EXPECT_EQ(Global("steam_api").real, 0);
    struct Case {
        int room;
        double threat, continues;
        const char* set;
        const char* unset;
    };
    const Case cases[] = {
        {res::rm_stage3, 2, 0, "st3clear", "st3expertclear"},
        {res::rm_stage3, 3, 0, "st3expertclear", "st3clear"},
        {res::rm_stage7, 3, 1, "st7expertclear", "tlbclear"},
        {res::rm_bossrushEX, 1, 0, "bossrushexclear", "bossrushclear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        GoTo(c.room);
        for (const char* flag : {c.set, c.unset}) SetGlobal(flag, 0.0);
        SetGlobal("threatlevel", c.threat);
        SetGlobal("continues", c.continues);
        pvl_Object_obj_ctrl_steam_Other_10(instance_find_live(int32_t(steam)), nullptr);
        EXPECT_EQ(Global(c.set).real, 1);
        EXPECT_EQ(Global(c.unset).real, 0);
    }
    SetGlobal("threatlevel", 0.0);
    RemoveInstance(steam);
}

}  // namespace

}  // namespace presentation_flow_test
}  // namespace
