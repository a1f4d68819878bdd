// The final stage: one set of carriers, then the final boss; its clear ends the run.

#include "game/common/game_code.h"
#include "game/stages/stage_schedule.h"

namespace {
namespace obj_ctrl_st7_parts {
using namespace stage;

// Runs a short script under a still camera, with the scrolling backdrop giving the motion. Create
// sets the clock and counters itself instead of calling stage::begin, and Step checks for the end
// before it advances the clock and runs the table.
const Schedule kSchedule = {
    at({120}, {spawn(obj_enpowerup, 80, -40), spawn(obj_enbomb, 120, -40), spawn(obj_enpowerup, 160, -40)}),
    at({400}, {spawn(obj_rakuga, 120, -133)}),
};

}  // namespace obj_ctrl_st7_parts
}  // namespace

GAME_EVENT(obj_ctrl_st7, Create, 0) {
    using namespace obj_ctrl_st7_parts;
    global[var::level] = 7;
    self[var::stage_time] = 0;
    self[var::completedelay] = 0;
    stage::reset_run_counters();
    global[var::gamebegin] = 1;
    script(pvl_Script_scr_camera_init, 0, 0, 0, 0);
    background_vspeed(self)[0] = 3.33;
}

GAME_EVENT(obj_ctrl_st7, Step, 0) {
    using namespace obj_ctrl_st7_parts;
    // The check sees the clock before this step's tick, so counting can start only after the row
    // at 400 has run.
    if (stage::count_to_clear(self, 400)) {
        // Set before create_clear, because instance_create runs the new object's Create event at
        // once.
        global[var::level] = 9;
        stage::create_clear(self);
    }
    stage::wake_near_view();
    // Create never sets stage_hold, so the clock must not consult it.
    const int time = stage::tick(self, false);
    if (time >= 0) kSchedule.perform(self, time);
}
