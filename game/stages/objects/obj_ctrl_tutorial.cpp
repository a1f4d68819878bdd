// The tutorial: the text box opens two seconds in and leads the lesson; while it asks for targets,
// a pair of drones comes down every 90 or every 30 steps. Once the box has closed, the wipe carries
// the run on into stage 1.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// The drone pair, 16 pixels above the view at a third and two thirds of its width.
void send_pair() {
    for (const double dx : {80.0, 160.0})
        instance_create(global[var::xview] + dx, global[var::yview] - 16.0, obj_en_tutorial1);
}

}  // namespace

GAME_EVENT(obj_ctrl_tutorial, Create, 0) {
    self[var::stage_time] = 0;
    background_vspeed(self)[0] = 0.1;
    script(pvl_Script_scr_camera_init, 0, 0, 0, 0);
    global[var::gamebegin] = 1;
    self[var::mode] = 0;
    self[var::timer] = 0;
    for (const int32_t counter : {var::deathcount, var::bombtimes, var::deathcount2, var::bombtimes2})
        global[counter] = 0;
}

// The clock runs whatever gamebegin says.
GAME_EVENT(obj_ctrl_tutorial, Step, 0) {
    self[var::stage_time] += 1;
    if (std::trunc(game::real_of(self[var::stage_time])) == 120)
        instance_create(x(self), y(self), obj_textbox);
    if (self[var::mode] > 0)
        self[var::timer] += 1;
    else
        self[var::timer] = 0;
    const double mode = std::trunc(game::real_of(self[var::mode]));
    if ((mode == 1 && self[var::timer] == 90) || (mode == 2 && self[var::timer] == 30)) {
        send_pair();
        self[var::timer] = 0;
    }
    if (self[var::stage_time] > 120 && !instance_exists(obj_textbox) && !instance_exists(obj_trans))
        script(pvl_Script_scr_trans, rm_stage1, 1, spr_trans, 0.2, 0.25, 0);
}
