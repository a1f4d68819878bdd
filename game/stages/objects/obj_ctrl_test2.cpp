// A test stage for the camera: the view climbs at a speed the keys change, over the cloud layer,
// with a dialogue box, two carriers and the stage-4 boss's first form; it never clears.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_test2_parts {
using namespace stage;

void dialogue_at_origin(Inst) {
    instance_create(0, 0, obj_ctrl_bosstext);
}

const Schedule kSchedule = {
    at({120}, {custom(dialogue_at_origin), spawn(obj_enpowerup, 80, -40), spawn(obj_enpowerup, 160, -40)}),
    at({500}, {spawn(obj_musashi1, 120, -334)}),
};

// The camera keys in the order they are read: W and S step the speed, the others are presets.
struct CameraKey {
    int code;
    double step;    // added to the speed, or
    double preset;  // the speed itself when step is 0
};
constexpr CameraKey kKeys[6] = {{87, -0.1, 0},  {83, 0.1, 0},   {81, 0, -0.33},
                                {69, 0, -0.25}, {82, 0, -0.05}, {84, 0, -0.5}};

}  // namespace obj_ctrl_test2_parts
}  // namespace

GAME_EVENT(obj_ctrl_test2, Create, 0) {
    using namespace obj_ctrl_test2_parts;
    global[var::level] = 1;
    self[var::stage_time] = 0;
    self[var::completedelay] = 0;
    stage::reset_run_counters();
    global[var::gamebegin] = 1;
    self[var::camera_speed] = -0.5;
    script(pvl_Script_scr_camera_init, 0, 0, 0, self[var::camera_speed]);
    instance_create(0, 0, obj_draw_cloud);
}

GAME_EVENT(obj_ctrl_test2, Step, 0) {
    using namespace obj_ctrl_test2_parts;
    stage::wake_near_view();
    const int time = stage::tick(self, false);
    if (time < 0) return;
    kSchedule.perform(self, time);
    for (const CameraKey& key : kKeys) {
        if (!call(builtin_fn::keyboard_check_pressed, key.code)) continue;
        if (key.step != 0)
            self[var::camera_speed] += key.step;
        else
            self[var::camera_speed] = key.preset;
        script(pvl_Script_scr_camera_spd, 0, self[var::camera_speed]);
    }
}

GAME_EVENT(obj_ctrl_test2, Draw, 0) {
    using namespace obj_ctrl_test2_parts;
    script(pvl_Script_scr_draw_vars, global[var::fnt_default], 0, 255);
    draw_text(global[var::xview], global[var::yview] + 70, "W = UP, S = DOWN, Q/E/R/T = PRESETS");
    draw_set_colour(65280);
    draw_text(global[var::xview], global[var::yview] + 82,
              "SPEED: " + string(self[var::camera_speed]) + ", X: " + string(x(on(obj_ctrl_camera))) +
                  ", Y:" + string(y(on(obj_ctrl_camera))));
}
