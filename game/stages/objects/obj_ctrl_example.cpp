// The template of a stage controller: the camera speeds up, brakes by height as the view nears the
// room's top, only enemies near the view run, and the boss track follows a fade.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_example_parts {
using namespace stage;

const Schedule kSchedule = {
    at({340}, {camera(-1)}),
    at({460}, {camera(-2)}),
    at({6000}, {music_fade()}),
    at({6550}, {boss_music()}),
};

}  // namespace obj_ctrl_example_parts
}  // namespace

GAME_EVENT(obj_ctrl_example, Create, 0) {
    using namespace obj_ctrl_example_parts;
    self[var::stage_time] = 0;
    self[var::completedelay] = 0;
    global[var::level] = 1;
    script(pvl_Script_scr_camera_init, 0, 0, 0, -0.25);
}

// A running music fade holds the end count as a boss does; there is no game-over test.
GAME_EVENT(obj_ctrl_example, Step, 0) {
    using namespace obj_ctrl_example_parts;
    if (self[var::stage_time] > 8500 && !instance_exists(obj_en_boss_air) && !instance_exists(obj_fade))
        self[var::completedelay] += 1;
    if (game::is_number(self[var::completedelay]) && self[var::completedelay] == 120)
        stage::create_clear(self);
    const ScriptValue yv = global[var::yview];
    if (yv <= 3000 && global[var::spd_y] < -1) script(pvl_Script_scr_camera_spd, 0, -1);
    if (yv <= 680 && global[var::spd_y] < -0.5) script(pvl_Script_scr_camera_spd, 0, -0.5);
    if (yv < 1) script(pvl_Script_scr_camera_spd, 0, 0);
    instance_deactivate_object(obj_en_parent);
    stage::wake_near_view();
    self[var::stage_time] += 1;
    kSchedule.perform(self, int(std::trunc(game::real_of(self[var::stage_time]))));
}
