// The renderer's geometry, display set-up, the screen filters, the camera and the view corner, on
// the running game.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/graphics/display_device.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace presentation_display_test {
using namespace game_test;

namespace {

// The tests change settings of a running game and read back what the renderer, the window or the
// view made of them. Settings outside the list in SetUp are not restored by TearDown, so a test
// that changes one puts it back itself.
class Presentation : public GameTest {
protected:
    static double Renderer() { return FirstInstance(res::obj_ctrl_render); }
    void SetUp() override {
        for (const char* name : {"window_aspect", "window_size", "rotation", "scaling", "brightness",
                                 "use_wallpaper", "scanlines"})
            saved_[std::string(name)] = Global(name);
    }
    // The values go back first; the two frames then let the renderer apply them, as the window
    // takes a new size at the end of a frame.
    void TearDown() override {
        for (const auto& [name, value] : saved_) SetGlobal(name.c_str(), value);
        RunFrames(2);
    }
    std::map<std::string, ScriptValue> saved_;
};

TEST_F(Presentation, RendererFitsTheImageIntoTheWindow) {
    struct Case {
        double aspect, size, rotation, scaling;
        double window_w, window_h, scale, corner_x, corner_y;
        const char* res;
    };
    // The image is 240 by 320. Scaling 0 enlarges it as far as it fits: 720 / 320 = 2.25, so it is
    // 540 wide and starts at (1280 - 540) / 2 = 370. Scaling 1 drops the fraction, giving 2 and
    // margins of 400 and 40. Turned by 90 it is 320 by 240, so the scale is 720 / 240 = 3.
    const Case cases[] = {
        {2, 5, 0, 0, 1280, 720, 2.25, 370, 0, "1280x720"}, {2, 5, 0, 1, 1280, 720, 2, 400, 40, "1280x720"},
        {2, 5, 90, 0, 1280, 720, 3, 160, 720, "1280x720"}, {0, 0, 90, 0, 240, 320, 0.75, 0, 250, "240x320"},
        {0, 0, 90, 1, 240, 320, 1, -40, 280, "240x320"},   {1, 3, 0, 0, 1280, 1024, 3.2, 256, 0, "1280x1024"},
    };
    ASSERT_GT(Renderer(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res);
        SetGlobal("window_aspect", c.aspect);
        SetGlobal("window_size", c.size);
        SetGlobal("rotation", c.rotation);
        SetGlobal("scaling", c.scaling);
        RunFrames(2);
        EXPECT_EQ(Call("window_get_width").real, c.window_w);
        EXPECT_EQ(Call("window_get_height").real, c.window_h);
        EXPECT_EQ(Text(InstanceVar(Renderer(), "l_res")), c.res);
        EXPECT_NEAR(InstanceVar(Renderer(), "l_scale").real, c.scale, 1e-9);
        // The corner of an image turned by 90 is its bottom left on the screen. In the 240x320
        // window at 0.75 the image is 180 high, so yy is 70 + 180 = 250. Whole scaling does not go
        // below 1, so there the image is 320 wide and xx is (240 - 320) / 2 = -40.
        EXPECT_NEAR(InstanceVar(Renderer(), "xx").real, c.corner_x, 1e-6);
        EXPECT_NEAR(InstanceVar(Renderer(), "yy").real, c.corner_y, 1e-6);
    }
}

TEST_F(Presentation, WindowSizeBeyondItsClassIsHeldToTheLast) {
    SetGlobal("window_aspect", 0.0);
    // Sizes of this aspect run from 0 to 2. The renderer writes the held value back into the
    // global, so later readers see 2.
    SetGlobal("window_size", 5.0);
    RunFrames(1);
    EXPECT_EQ(InstanceVar(Renderer(), "l_max_size").real, 2);
    EXPECT_EQ(Global("window_size").real, 2);
    EXPECT_EQ(Text(InstanceVar(Renderer(), "l_res")), "720x960");
}

TEST_F(Presentation, NothingIsDrawnForElevenStepsAfterASizeChange) {
    SetGlobal("window_aspect", 2.0);
    SetGlobal("window_size", 3.0);
    // The frame of the change and the ten after it end with the delay still running.
    for (int frame = 0; frame < 11; ++frame) {
        RunFrames(1);
        EXPECT_EQ(InstanceVar(Renderer(), "l_delay").real, 11 - frame) << frame;
    }
    RunFrames(11);
    // The first of these frames takes the counter from 1 to 0; the other ten show that it stops
    // there.
    EXPECT_EQ(InstanceVar(Renderer(), "l_delay").real, 0);
}

TEST_F(Presentation, AntiAliasingChoiceIsBoundByTheDevice) {
    const uint32_t saved = display_supported_antialiasing();
    // Bit n of the mask stands for n samples, so this is 4 + 16 = 20. The scripts count in steps
    // instead, where 2 is 4x and 3 is 8x, so the highest step allowed here is 2.
    display_set_supported_antialiasing((1u << 2) | (1u << 4));  // 2x and 4x
    EXPECT_EQ(RunScript(pvl_Script_scr_max_aa).real, 2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScript(pvl_Script_scr_setdisplay, {3.0, 0.0}).real, -1);
    EXPECT_EQ(RunScript(pvl_Script_scr_setdisplay, {4.0, 0.0}).real, -1);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("8xAA unsupported by your card"), std::string::npos) << shown;
    EXPECT_NE(shown.find("0xAA unsupported by your card"), std::string::npos) << shown;
    // A reset re-applies the window size: the settling delay starts again.
    RunFrames(12);
    // The twelve frames used up any earlier delay, so the 11 below comes from this call.
    EXPECT_EQ(RunScript(pvl_Script_scr_setdisplay, {2.0, 1.0}).real, 0);
    EXPECT_EQ(InstanceVar(Renderer(), "l_delay").real, 11);
    display_set_supported_antialiasing(0);
    EXPECT_EQ(RunScript(pvl_Script_scr_max_aa).real, 0);
    // The mask belongs to the device, not to the saved settings. It goes back before the last
    // call, so that call runs under the real mask.
    display_set_supported_antialiasing(saved);
    RunScript(pvl_Script_scr_setdisplay, {0.0, 0.0});
}

TEST_F(Presentation, BrightnessLayerFollowsTheSettingAndStaysPut) {
    struct Case {
        double brightness;
        double visible, alpha;
    };
    // Opacity is 1 - brightness / 100, but at least 0.1: 15 gives 0.85 and 50 gives 0.5, while 95
    // would give 0.05 and is held at 0.1. At 100 the layer is hidden.
    const Case cases[] = {{100, 0, 0.1}, {95, 1, 0.1}, {90, 1, 0.1}, {50, 1, 0.5}, {15, 1, 0.85}};
    const double room_instance = FirstInstance(res::obj_ctrl_render);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        SetGlobal("brightness", c.brightness);
        RunFrames(1);  // the renderer's step finds the layer out of date and applies it
        EXPECT_EQ(InstanceVar(room_instance, "background_visible", 7).real, c.visible);
        EXPECT_NEAR(InstanceVar(room_instance, "background_alpha", 7).real, c.alpha,
                    1e-6);  // stored in single precision
        EXPECT_EQ(InstanceVar(room_instance, "background_index", 7).real, res::bkg_black);
        // Up to date: a layer changed by hand is left alone until the setting changes.
        SetInstanceVar(room_instance, "background_x", 5.0, 7);
        RunFrames(1);
        EXPECT_EQ(InstanceVar(room_instance, "background_x", 7).real, 5);
    }
}

TEST_F(Presentation, ScanlineLayerTakesItsOpacityAsAFraction) {
    const double self = FirstInstance(res::obj_ctrl_render);
    SetGlobal("scanline_alpha", 35.0);
    // The fraction of the mode is dropped: 1.7 picks the first scanline image, where rounding
    // would pick the second.
    RunScriptAs(self, pvl_Script_scr_scanline, {1.7});
    EXPECT_EQ(InstanceVar(self, "background_index", 7).real, res::bkg_scanline1);
    EXPECT_EQ(InstanceVar(self, "background_foreground", 7).real, 1);
    EXPECT_NEAR(InstanceVar(self, "background_alpha", 7).real, 0.35, 1e-6);
    RunScriptAs(self, pvl_Script_scr_scanline, {2.0});
    EXPECT_EQ(InstanceVar(self, "background_index", 7).real, res::bkg_scanline2);
    testing::internal::CaptureStderr();
    RunScriptAs(self, pvl_Script_scr_scanline, {3.0});
    RunScriptAs(self, pvl_Script_scr_scanline, {4.0});
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(InstanceVar(self, "background_visible", 7).real, 0);
    EXPECT_EQ(InstanceVar(self, "background_foreground", 7).real, 0);
    size_t messages = 0;
    // The search resumes one character past the last hit; from the hit itself it would find the
    // same message without end.
    for (size_t at = 0;
         (at = shown.find("Error in scr_scanline: mode number not available", at)) != std::string::npos; ++at)
        ++messages;
    EXPECT_EQ(messages, 1u) << shown;
    SetGlobal("scanline_alpha", 50.0);
    // Scanlines and brightness share layer 7, so the brightness script has to set it up again for
    // the tests that follow.
    RunScript(pvl_Script_scr_brightness);
}

TEST_F(Presentation, LegacyRendererEnlargesByWholeMultiplesAndTurnsTheView) {
    struct Case {
        double size, rotation;
        const char* res;
        double view_w, view_h, x_o, y_o;
    };
    // Size n gives n + 1 times 240x320, up to three times, so size 5 still gives 720x960. Width
    // and height change places at 90 and 270 but not at 180. The last row checks that nothing of a
    // turn remains.
    const Case cases[] = {
        {0, 0, "240x320", 240, 320, 0, 0},      {1, 0, "480x640", 240, 320, 0, 0},
        {5, 0, "720x960", 240, 320, 0, 0},      {1, 90, "640x480", 320, 240, 40, -40},
        {2, 270, "960x720", 320, 240, 40, -40}, {1, 180, "480x640", 240, 320, 0, 0},
        {0, 0, "240x320", 240, 320, 0, 0},
    };
    // Deactivated and not destroyed, so the new renderer leaves window and view to the old one and
    // can be woken at the end.
    Call("instance_deactivate_object", {double(res::obj_ctrl_render)});
    SetGlobal("use_new_renderer", 0.0);
    SetGlobal("window_size", 0.0);
    SetGlobal("rotation", 0.0);
    const double legacy = Call("instance_create", {0.0, 0.0, double(res::obj_ctrl_render_old)}).real;
    RunFrames(1);
    const double corner_x = InstanceVar(legacy, "view_xview", 0).real;
    const double corner_y = InstanceVar(legacy, "view_yview", 0).real;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res);
        SetGlobal("window_size", c.size);
        SetGlobal("rotation", c.rotation);
        RunFrames(2);  // the window takes its new size at the end of the frame
        EXPECT_EQ(Text(InstanceVar(legacy, "l_res")), c.res);
        EXPECT_EQ(Text(Call("string", {Call("window_get_width")})) + "x" +
                      Text(Call("string", {Call("window_get_height")})),
                  c.res);
        EXPECT_EQ(InstanceVar(legacy, "view_wview", 0).real, c.view_w);
        EXPECT_EQ(InstanceVar(legacy, "view_hview", 0).real, c.view_h);
        EXPECT_EQ(InstanceVar(legacy, "view_angle", 0).real, c.rotation);
        // The offsets are half the difference between turned and upright size: (320 - 240) / 2 =
        // 40 and (240 - 320) / 2 = -40. Added to the turned view's corner they give the upright
        // corner again.
        EXPECT_EQ(Global("x_o").real, c.x_o);
        EXPECT_EQ(Global("y_o").real, c.y_o);
        // The turned view keeps the upright view's centre, so the play area's corner stays put.
        EXPECT_EQ(Global("xview").real, corner_x);
        EXPECT_EQ(Global("yview").real, corner_y);
    }
    RemoveInstance(legacy);
    SetGlobal("use_new_renderer", 1.0);
    Call("instance_activate_object", {double(res::obj_ctrl_render)});
}

TEST_F(Presentation, FullScreenAtStartHidesThePointer) {
    SetGlobal("fullscreen", 1.0);
    RunScript(pvl_Script_scr_screen_init);
    EXPECT_EQ(Call("window_get_cursor").real, -1);
    // This half also puts the game back in a window with its pointer shown, as fullscreen is not
    // among the saved settings.
    SetGlobal("fullscreen", 0.0);
    RunScript(pvl_Script_scr_screen_init);
    EXPECT_EQ(Call("window_get_cursor").real, 0);
    EXPECT_EQ(Call("window_get_fullscreen").real, 0);
    RunFrames(12);
}

TEST_F(Presentation, DebugOverlayCountsStepsAndPutsTheAlphaBack) {
    Call("room_goto", {double(res::rm_shipselect)});
    RunFrames(1);
    const double at_start = Global("step").real;
    RunFrames(5);
    EXPECT_EQ(Global("step").real, at_start + 5);
    Call("room_goto", {double(res::rm_menu)});
    RunFrames(1);
    // Entering the menu starts the count again. Both 0 and 1 pass, so it does not matter whether
    // the first frame is already counted.
    EXPECT_LE(Global("step").real, 1);
    // Whatever alpha a drawer leaves behind, the overlay's draw puts full opacity back.
    SetGlobal("debug", 0.0);
    Call("draw_set_alpha", {0.25});
    RunFrames(1);
    EXPECT_EQ(Call("draw_get_alpha").real, 1);
}

TEST_F(Presentation, DepthScalingFollowsHeight) {
    struct Case {
        double z, scale, depth, alpha;
    };
    // Scale is z / 128 and depth is 128 - z, so 600 gives 4.6875 and -472. Opacity keeps its 0.7
    // up to 256. At 384 it is set to 0.5 and not multiplied, which would give 0.35.
    const Case cases[] = {
        {128, 1, 0, 0.7}, {256, 2, -128, 0.7}, {384, 3, -256, 0.5}, {600, 4.6875, -472, 0}, {0, 0, 128, 0.7}};
    const double thing = Call("instance_create", {0.0, 0.0, double(res::obj_en_dead)}).real;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // The script overwrites the opacity of high objects, so it is set again before each case.
        SetInstanceVar(thing, "image_alpha", 0.7);
        SetInstanceVar(thing, "z", c.z);
        RunScriptAs(thing, pvl_Script_scr_3D);
        EXPECT_NEAR(InstanceVar(thing, "image_xscale").real, c.scale, 1e-6);
        EXPECT_NEAR(InstanceVar(thing, "image_yscale").real, c.scale, 1e-6);
        EXPECT_EQ(InstanceVar(thing, "depth").real, c.depth);
        EXPECT_NEAR(InstanceVar(thing, "image_alpha").real, c.alpha, 1e-6);
    }
    RemoveInstance(thing);
}

TEST_F(Presentation, CameraScrollsTheViewAndCarriesThePlayer) {
    // A play room with the camera its controller started taken away.
    EnterRoom(res::rm_test1);
    DestroyAll("obj_ctrl_camera");
    // The room's in-game controller put the run's ship and hitbox in; this test carries a bare
    // player base of its own, which only moves with the view while no hitbox exists.
    DestroyAll("obj_player");
    DestroyAll("obj_hitbox");
    RunFrames(1);
    ASSERT_EQ(CurrentRoom(), res::rm_test1);
    EXPECT_EQ(RunScript(pvl_Script_scr_camera_spd, {0.0, -2.0}).real, -1);
    // The camera starts from the position of the instance that calls the script, so this y of 500
    // becomes the view's top.
    const double stage = Call("instance_create", {0.0, 500.0, double(res::obj_en_dead)}).real;
    EXPECT_EQ(RunScriptAs(stage, pvl_Script_scr_camera_init, {0.0, 0.0, 0.0, -1.0}).real, 0);
    // A second camera is refused while one exists, and the speed from the first call stays in
    // force.
    EXPECT_EQ(RunScriptAs(stage, pvl_Script_scr_camera_init, {9.0, 9.0, 9.0, 9.0}).real, -1);
    EXPECT_EQ(Global("spd_y").real, -1);
    const double camera = FirstInstance(res::obj_ctrl_camera);
    ASSERT_GT(camera, 0);
    EXPECT_EQ(InstanceVar(camera, "view_yview", 0).real, 500);
    EXPECT_EQ(Global("yview").real, 500);
    const double ship = Call("instance_create", {100.0, 700.0, double(res::obj_player)}).real;
    // Starts level with the player but is not carried: three steps at -1 leave the player at 697
    // and this at 700.
    const double ground = Call("instance_create", {100.0, 700.0, double(res::obj_en_dead)}).real;
    RunFrames(3);
    EXPECT_EQ(InstanceVar(camera, "y").real, 497);
    EXPECT_EQ(InstanceVar(camera, "view_yview", 0).real, 497);
    EXPECT_EQ(Global("yview").real, 497);
    EXPECT_EQ(InstanceVar(ship, "y").real, 697);
    EXPECT_EQ(InstanceVar(ground, "y").real, 700);
    // No horizontal range: the view keeps its x whatever the player does.
    EXPECT_EQ(InstanceVar(camera, "view_xview", 0).real, 0);
    EXPECT_EQ(RunScriptAs(stage, pvl_Script_scr_camera_spd, {0.0, 0.0}).real, 0);
    RunFrames(2);
    EXPECT_EQ(InstanceVar(camera, "y").real, 497);
    // The bounds go in as text and come out as numbers.
    EXPECT_EQ(RunScriptAs(stage, pvl_Script_scr_camera_bound, {"16", "32"}).real, 0);
    EXPECT_EQ(Global("left_bound").real, 16);
    EXPECT_EQ(Global("right_bound").real, 32);
    // Left of its bound the camera is pushed right by at most 1 pixel per step, from the next step.
    RunFrames(2);
    EXPECT_EQ(InstanceVar(camera, "x").real, 1);
    for (const double id : {stage, ship, ground, camera}) RemoveInstance(id);
    // The speed globals outlive the camera and are not among the saved settings, so the test
    // clears them itself.
    SetGlobal("spd_x", 0.0);
    SetGlobal("spd_y", 0.0);
}

}  // namespace

}  // namespace presentation_display_test
}  // namespace
